// Cost of one live coherence update (the last 64 s of a 15-minute session) and of the
// whole resonance table of a 15-minute assessment (five 2-minute steps with rests).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/coherence.h"
#include "analysis/resonance.h"

namespace {

std::vector<double> PacedBeats(double seconds) {
  std::mt19937 random(2026);
  std::normal_distribution<double> noise(0.0, 10.0);
  std::vector<double> beats{0.5};
  while (beats.back() < seconds) {
    const double t = beats.back();
    beats.push_back(
        t + (900.0 + 70.0 * std::sin(2.0 * std::numbers::pi * 0.092 * t) + noise(random)) / 1000.0);
  }
  return beats;
}

void BM_CoherenceUpdate(benchmark::State& state) {
  const std::vector<double> beats = PacedBeats(900.0);
  velmora::TCoherenceMeter meter;
  for (auto _ : state)
    benchmark::DoNotOptimize(meter.At(beats, {}, 895.0));
}
BENCHMARK(BM_CoherenceUpdate)->Unit(benchmark::kMicrosecond);

void BM_ResonanceTable(benchmark::State& state) {
  const std::vector<double> beats = PacedBeats(900.0);
  std::vector<velmora::TBreathingStep> steps;
  double start = 30.0;
  for (double rate : {6.5, 6.0, 5.5, 5.0, 4.5}) {
    steps.push_back({start, start + 120.0, rate, 0.5});
    start += 170.0;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(velmora::AssessResonance(beats, {}, steps));
}
BENCHMARK(BM_ResonanceTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
