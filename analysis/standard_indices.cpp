/*
 * Turns a series of beat intervals in ms into one struct of HRV indices and writes that struct out
 * as text. The recording overload reduces the beats to kept intervals and passes them to the
 * interval overload, which checks them and lets the standard:: functions fill the result step by
 * step. The time domain step has to precede sample entropy, whose tolerance depends on SDNN. On
 * the output side the list, the key names and the single lookup all walk one constant table, so a
 * new index needs one entry there.
 */
#include "analysis/standard_indices.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "analysis/hrv_indices.h"
#include "analysis/standard_parts.h"

namespace velmora {

namespace {

// standard::SampleEntropy gives no value for any other template length, so changing this alone
// empties SAMPEN.
constexpr int kEntropyM = 2;
constexpr double kEntropyTolerance = 0.2;  // times SDNN
constexpr double kMaxSpectrumSeconds = 7 * 86400.0;

// The beat at the end of each interval, at the running sum of the kept intervals (s).
std::vector<double> BeatTimes(std::span<const double> rr) {
  // Intervals of 800 and 1000 ms give 0.8 and 1.8 s: the first beat sits at its own interval, not
  // at 0. Positive intervals keep the times ascending, which SplineResample requires.
  std::vector<double> times(rr.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < rr.size(); ++i) {
    sum += rr[i];
    times[i] = sum / 1000.0;
  }
  return times;
}

bool AllFinitePositive(std::span<const double> rr) {
  for (double v : rr) {
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(v) || v <= 0.0) {
      return false;
    }
  }
  return true;
}

// Key and member for the list; one table so the list, its order and StandardKeys agree.
using TGetter = std::optional<double> (*)(const TStandardIndices&);
// Get is a plain function pointer, so the lambdas in the table must not capture anything.
struct TEntry {
  const char* Key;
  TGetter Get;
};

#define VELMORA_FIELD(expr) [](const TStandardIndices& s) -> std::optional<double> { return expr; }

// Row order is the output order. Keys must stay unique, because StandardValue stops at the first
// match.
const TEntry kEntries[] = {
    {"NN", VELMORA_FIELD(s.N > 0 ? std::optional<double>(s.N) : std::nullopt)},
    {"MEAN_NN", VELMORA_FIELD(s.MeanNN)},
    {"SDNN_STD", VELMORA_FIELD(s.SDNN)},
    {"MEAN_HR", VELMORA_FIELD(s.MeanHR)},
    {"RMSSD_STD", VELMORA_FIELD(s.RMSSD)},
    {"SDSD", VELMORA_FIELD(s.SDSD)},
    {"NN50", VELMORA_FIELD(s.NN50)},
    {"PNN50", VELMORA_FIELD(s.PNN50)},
    {"HRV_TI", VELMORA_FIELD(s.TriangularIndex)},
    {"TINN", VELMORA_FIELD(s.TINN)},
    {"VLF_STD", VELMORA_FIELD(s.Welch.VLF)},
    {"LF_STD", VELMORA_FIELD(s.Welch.LF)},
    {"HF_STD", VELMORA_FIELD(s.Welch.HF)},
    {"TP_STD", VELMORA_FIELD(s.Welch.Total)},
    {"VLF_PCT", VELMORA_FIELD(s.Welch.VLFPercent)},
    {"LF_PCT", VELMORA_FIELD(s.Welch.LFPercent)},
    {"HF_PCT", VELMORA_FIELD(s.Welch.HFPercent)},
    {"LF_NU", VELMORA_FIELD(s.Welch.LFnu)},
    {"HF_NU", VELMORA_FIELD(s.Welch.HFnu)},
    {"LN_VLF", VELMORA_FIELD(s.Welch.LogVLF)},
    {"LN_LF", VELMORA_FIELD(s.Welch.LogLF)},
    {"LN_HF", VELMORA_FIELD(s.Welch.LogHF)},
    {"LFHF_STD", VELMORA_FIELD(s.Welch.LFHF)},
    {"VLF_PEAK", VELMORA_FIELD(s.Welch.VLFPeak)},
    {"LF_PEAK", VELMORA_FIELD(s.Welch.LFPeak)},
    {"HF_PEAK", VELMORA_FIELD(s.Welch.HFPeak)},
    {"LS_VLF", VELMORA_FIELD(s.LombScargle.VLF)},
    {"LS_LF", VELMORA_FIELD(s.LombScargle.LF)},
    {"LS_HF", VELMORA_FIELD(s.LombScargle.HF)},
    {"LS_TP", VELMORA_FIELD(s.LombScargle.Total)},
    {"LS_LF_NU", VELMORA_FIELD(s.LombScargle.LFnu)},
    {"LS_HF_NU", VELMORA_FIELD(s.LombScargle.HFnu)},
    {"LS_LFHF", VELMORA_FIELD(s.LombScargle.LFHF)},
    {"LS_LF_PEAK", VELMORA_FIELD(s.LombScargle.LFPeak)},
    {"LS_HF_PEAK", VELMORA_FIELD(s.LombScargle.HFPeak)},
    {"SD1", VELMORA_FIELD(s.SD1)},
    {"SD2", VELMORA_FIELD(s.SD2)},
    {"SD2_SD1", VELMORA_FIELD(s.SD2SD1)},
    {"SAMPEN", VELMORA_FIELD(s.SampleEntropy)},
    {"DFA_ALPHA1", VELMORA_FIELD(s.DFAAlpha1)},
    {"DFA_ALPHA2", VELMORA_FIELD(s.DFAAlpha2)},
};

#undef VELMORA_FIELD

// Welch and Lomb-Scargle of the series into Out.
void Spectra(std::span<const double> rr, const TStandardOptions& options, TStandardIndices& out) {
  // The series must not be empty, since times.back() is read below; CalcStandardIndices returns
  // before this call if it is.
  const std::vector<double> times = BeatTimes(rr);
  // The spectra sample the whole duration (4 Hz, and a frequency grid as fine as
  // 1 / duration): a week of beats takes tens of megabytes; a longer series is no single
  // recording and would only exhaust memory, so it has none.
  if (times.back() > kMaxSpectrumSeconds) {
    return;
  }
  std::vector<double> values(rr.begin(), rr.end());
  if (options.SmoothnessPriors) {
    // Only the values are detrended; the beat times still come from the original intervals.
    values = standard::SmoothnessPriorsDetrend(values, options.SmoothnessLambda);
  }
  // With fewer than four beats the resampled series is empty, and the Welch spectrum and its bands
  // then stay empty too.
  const std::vector<double> even = standard::SplineResample(times, values, standard::kResampleHz);
  out.WelchSpectrum = standard::WelchDensity(even, standard::kResampleHz, standard::kWelchSegment);
  out.Welch = standard::BandPowers(out.WelchSpectrum);
  // LombScargleDensity itself accepts two points; this test holds it to the spline's minimum of
  // four.
  if (rr.size() >= 4) {
    out.LombScargleSpectrum = standard::LombScargleDensity(times, values);
    out.LombScargle = standard::BandPowers(out.LombScargleSpectrum);
  }
}

}  // namespace

TStandardIndices CalcStandardIndices(std::span<const double> rr, const TStandardOptions& options) {
  TStandardIndices out;
  // One bad interval rejects the whole series: N stays 0 and every index stays empty.
  if (rr.empty() || !AllFinitePositive(rr)) {
    return out;
  }
  out.N = static_cast<int>(rr.size());
  out.Intervals.assign(rr.begin(), rr.end());
  standard::TimeDomain(rr, options.NNThreshold, out);
  Spectra(rr, options, out);
  if (out.SDNN) {
    // An SDNN of 50 ms gives a tolerance of 10 ms.
    out.SampleEntropy = standard::SampleEntropy(rr, kEntropyM, kEntropyTolerance * *out.SDNN);
  }
  // One curve over sizes 4 to 64 serves both slopes; the ranges 4..12 and 13..64 share no box
  // size.
  out.Dfa = standard::DfaCurve(rr, 4, 64);
  out.DFAAlpha1 = standard::DfaAlpha(out.Dfa, 4, 12);
  out.DFAAlpha2 = standard::DfaAlpha(out.Dfa, 13, 64);
  return out;
}

TStandardIndices CalcStandardIndices(std::span<const TRRData> RRList,
                                     const TStandardOptions& options) {
  const std::vector<float> kept = AnalysedSeries(RRList);
  // The kept intervals are floats, and a span of double cannot view them, so they are widened into
  // a copy.
  const std::vector<double> series(kept.begin(), kept.end());
  return CalcStandardIndices(std::span<const double>(series), options);
}

std::string FormatStandardList(const TStandardIndices& indices) {
  std::string out;
  for (const TEntry& entry : kEntries) {
    const std::optional<double> value = entry.Get(indices);
    if (!value || !std::isfinite(*value)) {
      continue;
    }
    // to_chars: "." whatever the process locale (the windows switch it).
    char buffer[64];
    // Six significant digits turn 812.3456 into 812.346 and 1234567 into 1.23457e+06. Such text is
    // far shorter than the buffer, so only the end pointer is used.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::general, 6).ptr;
    out += entry.Key;
    out += '=';
    out.append(buffer, end);
    out += "\r\n";
  }
  return out;
}

const std::vector<std::string>& StandardKeys() {
  // Built once on the first call; the returned reference stays valid until the program's static
  // objects are destroyed.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const TEntry& entry : kEntries) {
      k.emplace_back(entry.Key);
    }
    return k;
  }();
  return keys;
}

std::optional<double> StandardValue(const TStandardIndices& indices, std::string_view key) {
  for (const TEntry& entry : kEntries) {
    if (key == entry.Key) {
      const std::optional<double> value = entry.Get(indices);
      // The same finite test as in FormatStandardList, so a key has a value here exactly when the
      // list has its line.
      return value && std::isfinite(*value) ? value : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace velmora
