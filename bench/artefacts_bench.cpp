// Cost of finding and correcting beat artefacts in 100,000 intervals (about a day), with
// one artefact in every hundred beats; the goal is under 50 ms for the whole correction.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/artefact_classifier.h"
#include "analysis/artefact_correction.h"

namespace {

// A day of beat times (ms): a slower rhythm at night, breathing, 10-s waves and noise, and
// every hundredth beat out of place (early, late, missing or doubled in turn).
std::vector<double> Day(int intervals) {
  std::mt19937 random(2026);
  std::normal_distribution<double> noise(0.0, 5.0);
  std::vector<double> t{0.0};
  t.reserve(static_cast<std::size_t>(intervals) + 1);
  for (int i = 0; i < intervals; ++i) {
    const double s = t.back() / 1000.0;
    const double rr = 850.0 + 120.0 * std::sin(2.0 * std::numbers::pi * s / 86400.0) +
                      20.0 * std::sin(2.0 * std::numbers::pi * 0.1 * s) +
                      30.0 * std::sin(2.0 * std::numbers::pi * 0.25 * s) + noise(random);
    t.push_back(t.back() + std::round(rr));
  }
  std::vector<double> out;
  out.reserve(t.size() + t.size() / 100);
  for (std::size_t b = 0; b < t.size(); ++b) {
    if (b < 100 || b % 100 != 0 || b + 1 >= t.size()) {
      out.push_back(t[b]);
      continue;
    }
    switch ((b / 100) % 4) {
      case 0:
        out.push_back(t[b] - 0.3 * (t[b] - t[b - 1]));
        break;  // early
      case 1:
        out.push_back(t[b] + 0.3 * (t[b + 1] - t[b]));
        break;  // late
      case 2:
        break;  // missed
      default:  // an extra one after it
        out.push_back(t[b]);
        out.push_back(t[b] + 0.4 * (t[b + 1] - t[b]));
        break;
    }
  }
  return out;
}

void BM_ClassifyArtefacts(benchmark::State& state) {
  const std::vector<double> rr = velmora::IntervalsOf(Day(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto artefacts = velmora::ClassifyArtefacts(rr);
    benchmark::DoNotOptimize(artefacts.data());
  }
}
BENCHMARK(BM_ClassifyArtefacts)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CorrectArtefacts(benchmark::State& state) {
  const std::vector<double> times = Day(static_cast<int>(state.range(0)));
  velmora::TArtefactMethod method;
  if (state.range(1) > 0) {
    method.Threshold = velmora::TThresholdLevel::Medium;
  }
  for (auto _ : state) {
    auto correction = velmora::CorrectArtefacts(times, method);
    benchmark::DoNotOptimize(correction.Times.data());
  }
}
BENCHMARK(BM_CorrectArtefacts)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
