// Samples per second through the ECG chain on one core (items_per_second). The
// recorder delivers 500; the goal is above 5 million, 10,000 times real time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "acquisition/ecg_chain.h"

namespace {

// One minute of ECG at 500 samples/s: R waves around 800 ms with an S wave,
// baseline wander, mains hum and noise, in µV.
const std::vector<float>& Minute() {
  static const std::vector<float> samples = [] {
    std::mt19937 random(4);
    std::normal_distribution<double> noise(0.0, 15.0);
    std::vector<float> v(30000);
    double nextR = 0.4;
    std::vector<double> beats;
    while (nextR < 61) {
      beats.push_back(nextR);
      nextR += 0.8 + 0.05 * std::sin(beats.size() * 0.3);
    }
    for (size_t i = 0; i < v.size(); ++i) {
      const double t = i / 500.0;
      double x = 300 * std::sin(2 * std::numbers::pi * 0.2 * t) +
                 60 * std::sin(2 * std::numbers::pi * 50 * t) + noise(random);
      for (double r : beats) {
        const double d = t - r;
        if (std::abs(d) < 0.1) {
          x += 1200 * std::exp(-d * d / (2 * 0.008 * 0.008)) -
               250 * std::exp(-(d - 0.03) * (d - 0.03) / (2 * 0.008 * 0.008));
        }
      }
      v[i] = static_cast<float>(x);
    }
    return v;
  }();
  return samples;
}

void BM_EcgChain(benchmark::State& state) {
  const std::vector<float>& ecg = Minute();
  velmora::EcgChain chain;
  chain.SetManual(state.range(0) != 0);
  int beats = 0;
  for (auto _ : state) {
    for (float x : ecg) {
      beats += chain.Put(x).beat;
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(beats);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ecg.size()));
}
BENCHMARK(BM_EcgChain)->Arg(0)->Arg(1)->ArgName("manual");

void BM_FiltersOnly(benchmark::State& state) {
  const std::vector<float>& ecg = Minute();
  velmora::EcgChain chain;
  double sum = 0;
  for (auto _ : state) {
    for (float x : ecg) {
      sum += chain.FilterOnly(x);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ecg.size()));
}
BENCHMARK(BM_FiltersOnly);

// One detector alone on the minute of ECG, times in ms.
template <typename Finder>
void RunDetector(benchmark::State& state, Finder& finder) {
  const std::vector<float>& ecg = Minute();
  int beats = 0;
  for (auto _ : state) {
    finder.Reset();
    for (size_t i = 0; i < ecg.size(); ++i) {
      beats += finder.Put(ecg[i], static_cast<float>(i * 2));
    }
  }
  benchmark::DoNotOptimize(beats);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ecg.size()));
}

void BM_AutomaticDetectorOnly(benchmark::State& state) {
  velmora::TPulseFinder2 finder(500);
  RunDetector(state, finder);
}
BENCHMARK(BM_AutomaticDetectorOnly);

void BM_ThresholdDetectorOnly(benchmark::State& state) {
  velmora::TPulseFinder finder(500, 0.08f);
  finder.ECGThreshold = 100;
  RunDetector(state, finder);
}
BENCHMARK(BM_ThresholdDetectorOnly);

}  // namespace

BENCHMARK_MAIN();
