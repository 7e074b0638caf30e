// Cost of the HRV analysis: a 5-minute record (300 intervals), a long one (5,000) and a
// 24-hour recording (100,000), and the direct 32-bit DFT the fast spectrum replaces.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/fourier.h"
#include "analysis/hrv_indices.h"
#include "tests/analysis/direct_spectrum.h"

namespace {

// Beats of a rhythm around 850 ms with breathing and slow waves, noise and rare artefacts.
velmora::TRRList Recording(int intervals) {
  std::mt19937 random(2026);
  std::normal_distribution<double> noise(0.0, 25.0);
  velmora::TRRList beats(1);
  double time = 0.0;
  for (int i = 0; i < intervals; ++i) {
    double interval = 850.0 + 40.0 * std::sin(i * 0.25) + 30.0 * std::sin(i * 0.02) + noise(random);
    if (i % 997 == 500) {
      interval = 250.0;  // a missed or doubled beat now and then
    }
    time += interval;
    velmora::TRRData beat;
    beat.Rtime = static_cast<float>(time);
    beats.push_back(beat);
  }
  return beats;
}

std::vector<float> CentredSeries(int n) {
  const velmora::TRRList beats = Recording(n);
  std::vector<float> x;
  for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
    x.push_back(static_cast<float>(beats[i + 1].Rtime - beats[i].Rtime - 850.0));
  }
  return x;
}

void BM_CalcHRVIndices(benchmark::State& state) {
  const velmora::TRRList beats = Recording(static_cast<int>(state.range(0)));
  std::string result;
  for (auto _ : state) {
    velmora::CalcHRVIndices(beats, result);
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["result_kB"] = static_cast<double>(result.size()) / 1024.0;
}
BENCHMARK(BM_CalcHRVIndices)->Arg(300)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One spectrum of a centred series; the copy per run is negligible beside the transform.
template <int (*Spectrum)(std::span<float>, std::span<float>)>
void BM_Spectrum(benchmark::State& state) {
  const std::vector<float> series = CentredSeries(static_cast<int>(state.range(0)));
  std::vector<float> x;
  std::vector<float> p(series.size() / 2);
  for (auto _ : state) {
    x = series;
    benchmark::DoNotOptimize(Spectrum(x, p));
  }
}
BENCHMARK(BM_Spectrum<velmora::CalcSpectrum>)
    ->Name("BM_CalcSpectrum")
    ->Arg(300)
    ->Arg(5000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum<velmora::testing::DirectSpectrum32>)
    ->Name("BM_DirectSpectrum32")
    ->Arg(300)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
