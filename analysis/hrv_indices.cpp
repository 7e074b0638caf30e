/*
 * Turns a list of beats into a table of heart rate variability indices. AnalysedSeries first
 * reduces the beats to the usable intervals. CalcHRVResult computes the statistics, histogram
 * figures and successive differences from that series, then hands it with its mean to
 * CalcSpectralIndices for the band powers and their shares. The helpers write into one THRVResult,
 * where an index that was not set stays empty. Running sums are kept in 32-bit floats and compound
 * formulas in double, so reordering an addition or widening a type can change the last digits.
 */
#include "analysis/hrv_indices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/fourier.h"
#include "analysis/result_keys.h"
#include "analysis/result_list.h"

namespace velmora {

namespace {

// Both limits are inclusive. kMinInterval is also the lower edge of the first histogram bin, so
// changing it shifts the bins and the mode as well.
constexpr float kMinInterval = 300.0f;
constexpr float kMaxInterval = 1700.0f;

bool IsArtefact(float interval) {
  // Written so that a NaN interval counts as an artefact too.
  return !(interval >= kMinInterval && interval <= kMaxInterval);
}

}  // namespace

std::vector<float> AnalysedSeries(std::span<const TRRData> beats) {
  std::vector<float> series;
  if (beats.size() < 2) {
    return series;
  }
  series.reserve(beats.size() - 1);
  for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
    // The flag of the first beat decides; an interval that merely ends at a flagged beat stays.
    if (!beats[i].IsBad) {
      series.push_back(beats[i + 1].Rtime - beats[i].Rtime);
    }
  }
  // Marking instead of erasing keeps positions stable during the scan. In 800, 200, 1800, 900 the
  // 200 marks the first three, and the scan resumes at 900 and keeps it. Neighbours are those in
  // this filtered series, not necessarily in the recording.
  std::vector<bool> dropped(series.size(), false);
  for (std::size_t i = 0; i < series.size();) {
    if (!IsArtefact(series[i])) {
      ++i;
      continue;
    }
    if (i > 0) {
      dropped[i - 1] = true;
    }
    dropped[i] = true;
    if (i + 1 < series.size()) {
      dropped[i + 1] = true;  // the successor goes unexamined
    }
    i += 2;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (!dropped[i]) {
      series[kept++] = series[i];
    }
  }
  series.resize(kept);
  return series;
}

namespace {

// N * 0.01 rounded to the nearest integer, halves to even, without binary fractions.
std::size_t TrimCount(std::size_t n) {
  // 150 gives k = 1 with rest 50 and goes up to 2; 250 has k = 2, already even, and stays. Up to
  // 50 intervals nothing is trimmed.
  std::size_t k = n / 100;
  const std::size_t rest = n % 100;
  if (rest > 50 || (rest == 50 && k % 2 == 1)) {
    ++k;
  }
  return k;
}

// Each index is stored as a float; a compound formula is evaluated in double and
// rounded once when stored.
float Store(double value) {
  return static_cast<float>(value);
}

void Set(THRVResult& out, THRVIndex index, float value) {
  out.Values[static_cast<std::size_t>(index)] = value;
}

void CalcSpectralIndices(const std::vector<float>& rr, float mean, THRVResult& out) {
  const std::size_t n = rr.size();
  // CalcSpectrum overwrites its input, so it gets a mean-free copy and rr stays intact.
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = rr[i] - mean;
  }
  std::vector<float> power(n / 2, 0.0f);
  const int lines = CalcSpectrum(x, power);

  // n * mean is the length of the series in ms: 300 intervals averaging 800 ms span 240 s and give
  // a step of about 0.00417 Hz.
  const float fourier_step = Store(1000.0 / (static_cast<double>(n) * mean));
  float hf = 0.0f;
  float lf = 0.0f;
  float vlf = 0.0f;
  for (int k = 0; k < lines; ++k) {
    // The line frequency as a float, compared with the band limits taken exactly.
    const float f = static_cast<float>(k) * fourier_step;
    const double fd = f;
    out.Lines.push_back({f, power[k]});
    if (fd >= 0.15 && fd <= 0.4) {
      hf += power[k];
    } else if (fd >= 0.04 && fd < 0.15) {
      lf += power[k];
    } else if (fd >= 0.003 && fd < 0.04) {
      vlf += power[k];
    }
  }
  const float tp = hf + lf + vlf;
  Set(out, THRVIndex::HF, hf);
  Set(out, THRVIndex::LF, lf);
  Set(out, THRVIndex::VLF, vlf);
  Set(out, THRVIndex::TP, tp);

  float lf_nu = 0.0f;
  float hf_nu = 0.0f;
  // When HF and LF add nothing to the total, the divisor would be zero, so both shares stay 0.
  // With HF 100, LF 300 and VLF 200 the rest is 400, giving 25 and 75.
  if (tp != vlf) {
    const double rest = static_cast<double>(tp) - vlf;
    lf_nu = Store(lf / rest * 100.0);
    hf_nu = Store(hf / rest * 100.0);
  }
  if (tp == 0.0f) {
    return;
  }
  Set(out, THRVIndex::PercentHF, Store(static_cast<double>(hf) / tp * 100.0));
  Set(out, THRVIndex::PercentLF, Store(static_cast<double>(lf) / tp * 100.0));
  Set(out, THRVIndex::PercentVLF, Store(static_cast<double>(vlf) / tp * 100.0));
  Set(out, THRVIndex::PercentHFnu, hf_nu);
  Set(out, THRVIndex::PercentLFnu, lf_nu);
  Set(out, THRVIndex::LFtoHF, hf > 0.0f ? Store(static_cast<double>(lf) / hf) : 0.0f);
  // Those same powers give (100 + 300) / 200 = 2. Without VLF power the ratio is undefined and 1
  // stands in for it.
  Set(out, THRVIndex::IC, vlf > 0.0f ? Store((static_cast<double>(hf) + lf) / vlf) : 1.0f);
}

}  // namespace

THRVResult CalcHRVResult(std::span<const TRRData> RRList) {
  THRVResult out;
  const std::vector<float> rr = AnalysedSeries(RRList);
  const std::size_t n = rr.size();
  // Three intervals guarantee two successive differences and a spectrum of at least one line.
  if (n < 3) {
    return out;
  }
  out.TooShort = false;
  out.Lines.reserve(n / 2);
  const float count = static_cast<float>(n);

  float sum = 0.0f;
  for (float v : rr) {
    sum += v;
  }
  const float mean = sum / count;
  float square_sum = 0.0f;
  for (float v : rr) {
    const float d = v - mean;
    square_sum += d * d;
  }
  // Divides by n, not n - 1: the deviation of the population rather than the sample estimate.
  const float std_dev = std::sqrt(square_sum / count);
  // Round-to-nearest mode: halves go to the even neighbour.
  const float pulse = Store(std::nearbyint(60000.0 / mean));
  out.Count = static_cast<std::int64_t>(n);
  Set(out, THRVIndex::N, count);
  Set(out, THRVIndex::Mean, mean);
  Set(out, THRVIndex::StdDev, std_dev);
  Set(out, THRVIndex::Pulse, pulse);

  // Trimmed extremes: the k-th smallest and the k-th largest interval.
  std::vector<float> order(rr);
  // The selection below reorders its data, hence the copy; RMSSD and the spectrum still need rr in
  // time order.
  const std::size_t k = TrimCount(n);
  std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k), order.end());
  const float r_min = order[k];
  // After the first pass nothing from position k on is smaller than order[k], so the upper extreme
  // can be sought in that part alone. This relies on k <= n - 1 - k, which holds for n >= 3 with a
  // trim of about 1%.
  std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(k),
                   order.begin() + static_cast<std::ptrdiff_t>(n - 1 - k), order.end());
  const float r_max = order[n - 1 - k];
  float range = r_max - r_min;
  // A range of zero would make IN, IVR and VPR divide by zero; the substitute of 1 ms is also what
  // X reports.
  if (range == 0.0f) {
    range = 1.0f;
  }
  Set(out, THRVIndex::RMax, r_max);
  Set(out, THRVIndex::RMin, r_min);
  Set(out, THRVIndex::X, range);
  Set(out, THRVIndex::CV, Store(static_cast<double>(std_dev) / mean * 100.0));
  Set(out, THRVIndex::RMaxRmin, r_max / r_min);

  std::array<std::int64_t, kHistogramBinCount> bins{};
  for (float v : rr) {
    const int whole = static_cast<int>(v);  // 300..1700 after the artefact rejection
    // 849.9 is cut to 849 and lands in bin 10 (549 / 50). Exactly 1700 would give bin 28, one past
    // the end, so it is clamped into the last bin.
    const int bin = std::min((whole - static_cast<int>(kMinInterval)) / kHistogramBinWidth,
                             kHistogramBinCount - 1);
    ++bins[static_cast<std::size_t>(bin)];
  }
  int mode_bin = 0;
  for (int b = 0; b < kHistogramBinCount; ++b) {
    out.Histogram[static_cast<std::size_t>(b)] =
        static_cast<float>(bins[static_cast<std::size_t>(b)]);
    if (bins[static_cast<std::size_t>(b)] > bins[static_cast<std::size_t>(mode_bin)]) {
      mode_bin = b;  // strictly greater: the lowest bin wins a tie
    }
  }
  // The middle of the mode's bin.
  const float moda = static_cast<float>(static_cast<int>(kMinInterval) + kHistogramBinWidth / 2 +
                                        kHistogramBinWidth * mode_bin);
  const float a_moda =
      Store(static_cast<double>(bins[static_cast<std::size_t>(mode_bin)]) / count * 100.0);
  Set(out, THRVIndex::Moda, moda);
  Set(out, THRVIndex::AModa, a_moda);
  // If bin 10 wins, Moda is 825; with AModa 40 and a range of 200 ms this gives 40 * 1000000 / (2
  // * 200 * 825), about 121.2.
  Set(out, THRVIndex::IN,
      Store(static_cast<double>(a_moda) * 1000000.0 / (2.0 * static_cast<double>(range) * moda)));

  float successive_sum = 0.0f;
  // Pairs are neighbours in the kept series, so a difference may span removed intervals.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const float d = rr[i] - rr[i + 1];
    successive_sum += d * d;
  }
  Set(out, THRVIndex::RMSSD, std::sqrt(successive_sum / static_cast<float>(n - 1)));
  Set(out, THRVIndex::PAPR, Store(static_cast<double>(a_moda) * 1000.0 / moda));
  Set(out, THRVIndex::IVR, Store(static_cast<double>(a_moda) * 1000.0 / range));
  Set(out, THRVIndex::VPR, Store(1000000.0 / (static_cast<double>(moda) * range)));

  CalcSpectralIndices(rr, mean, out);
  return out;
}

void CalcHRVIndices(std::span<const TRRData> RRList, std::string& Result) {
  Result = FormatHRVResult(CalcHRVResult(RRList));
}

}  // namespace velmora
