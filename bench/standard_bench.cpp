// Cost of the standard indices: a 5-minute record and a 24-hour one (100,000 intervals),
// whole and by method, so a slow piece shows by name.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/standard_indices.h"
#include "analysis/standard_parts.h"

namespace {

// A day of beats: a slower rhythm at night, breathing, 10-s waves and noise, whole ms.
std::vector<double> Day(int intervals) {
  // The fixed seed repeats the same series on every run with the same standard library, and a
  // shorter record is the beginning of a longer one. Intervals average about 850 ms, so 350 of
  // them make about 5 minutes and 100,000 nearly a day.
  std::mt19937 random(2026);
  std::normal_distribution<double> noise(0.0, 15.0);
  std::vector<double> rr;
  rr.reserve(intervals);
  double time = 0.0;
  for (int i = 0; i < intervals; ++i) {
    const double value = 850.0 + 120.0 * std::sin(2.0 * std::numbers::pi * time / 86400.0) +
                         30.0 * std::sin(2.0 * std::numbers::pi * 0.1 * time) +
                         20.0 * std::sin(2.0 * std::numbers::pi * 0.25 * time) + noise(random);
    rr.push_back(std::round(value));
    // Advances by the rounded interval, so the waves follow the same clock that BeatTimes rebuilds
    // from the series.
    time += rr.back() / 1000.0;
  }
  return rr;
}

// The beat ending each interval, at the running sum (s), as the indices place them.
std::vector<double> BeatTimes(const std::vector<double>& rr) {
  std::vector<double> times(rr.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < rr.size(); ++i) {
    // Intervals are in ms and times in s: 850 and 900 give 0.85 and 1.75, so the first beat is not
    // at zero.
    sum += rr[i] / 1000.0;
    times[i] = sum;
  }
  return times;
}

void BM_StandardIndices(benchmark::State& state) {
  const std::vector<double> rr = Day(static_cast<int>(state.range(0)));
  velmora::TStandardOptions options;
  options.SmoothnessPriors = state.range(1) != 0;
  for (auto _ : state) {
    auto indices = velmora::CalcStandardIndices(std::span<const double>(rr), options);
    benchmark::DoNotOptimize(indices.SampleEntropy);
  }
}
// The arguments are the number of intervals and the SmoothnessPriors switch, so the last two runs
// differ only in that option.
BENCHMARK(BM_StandardIndices)
    ->Args({350, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_SampleEntropy(benchmark::State& state) {
  const std::vector<double> rr = Day(100000);
  double mean = 0.0, squares = 0.0;
  for (double v : rr) {
    mean += v;
  }
  mean /= rr.size();
  for (double v : rr) {
    squares += (v - mean) * (v - mean);
  }
  // The tolerance is a fifth of the sample standard deviation: a deviation of 90 ms gives 18 ms.
  // It is computed before the loop and so is not timed.
  const double r = 0.2 * std::sqrt(squares / (rr.size() - 1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmora::standard::SampleEntropy(rr, 2, r));
  }
}
BENCHMARK(BM_SampleEntropy)->Unit(benchmark::kMillisecond);

void BM_LombScargle(benchmark::State& state) {
  const std::vector<double> rr = Day(100000);
  const std::vector<double> times = BeatTimes(rr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmora::standard::LombScargleDensity(times, rr).Density.data());
  }
}
BENCHMARK(BM_LombScargle)->Unit(benchmark::kMillisecond);

void BM_WelchOfSpline(benchmark::State& state) {
  const std::vector<double> rr = Day(100000);
  const std::vector<double> times = BeatTimes(rr);
  for (auto _ : state) {
    // Welch's method needs evenly spaced samples, so the beats are resampled first and both steps
    // are timed; BM_LombScargle passes the uneven times as they are.
    const auto even = velmora::standard::SplineResample(times, rr, velmora::standard::kResampleHz);
    benchmark::DoNotOptimize(velmora::standard::WelchDensity(even, velmora::standard::kResampleHz,
                                                             velmora::standard::kWelchSegment)
                                 .Density.data());
  }
}
BENCHMARK(BM_WelchOfSpline)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
