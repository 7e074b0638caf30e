/*
 * Turns the text of a step into a TBreathingStep and writes coherence and resonance results as
 * comma-separated text. Parsing and printing both go through the charconv functions, which ignore
 * the locale, so the decimal sign stays "." in either direction. The writers send their floating
 * values through Number, where an absent optional becomes an empty field and the row keeps its
 * columns. No state is held between calls.
 */
#include "analysis/breathing_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

bool ParseNumber(std::string_view text, double& value) {
  if (text.empty())
    return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end check refuses "6.5x".
  // isfinite refuses "inf" and "nan", which from_chars reads as numbers.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Shortest text that reads back the same number: the table is for other programs too.
std::string Number(double value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is built from the two pointers. The
  // shortest form of a double takes at most 24 characters and fits the buffer.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string Number(const std::optional<double>& value) {
  return value ? Number(*value) : std::string();
}

}  // namespace

bool ParseBreathingStep(std::string_view text, TBreathingStep& step, std::string& error) {
  const auto at = text.find('@');
  const auto dash = text.substr(0, at).find('-', 1);  // a first '-' would be a sign
  TBreathingStep parsed;
  if (at == std::string_view::npos || dash == std::string_view::npos ||
      !ParseNumber(text.substr(0, dash), parsed.Start) ||
      !ParseNumber(text.substr(dash + 1, at - dash - 1), parsed.End) ||
      !ParseNumber(text.substr(at + 1), parsed.Rate)) {
    error = "step \"" + std::string(text) + "\" is not START-END@RATE (seconds, breaths/min)";
    return false;
  }
  if (parsed.Start < 0.0 || parsed.End <= parsed.Start) {
    error = "step \"" + std::string(text) + "\": the end must come after the start, both >= 0";
    return false;
  }
  if (parsed.Rate < 1.0 || parsed.Rate > 30.0) {
    error = "step \"" + std::string(text) + "\": the rate must lie in 1..30 breaths/min";
    return false;
  }
  // Written only after the checks pass, so a refused text leaves the caller's step as it was.
  step = parsed;
  return true;
}

void WriteCoherenceTable(std::ostream& out, std::span<const TCoherencePoint> curve,
                         const TCoherenceThresholds& thresholds) {
  out << "time_s,ratio\n";
  for (const TCoherencePoint& point : curve)
    out << Number(point.Time) << ',' << Number(point.Ratio) << '\n';
  const TCoherenceSummary summary = SummarizeCoherence(curve, thresholds);
  out << "low_s," << Number(summary.LowS) << '\n'
      << "medium_s," << Number(summary.MediumS) << '\n'
      << "high_s," << Number(summary.HighS) << '\n'
      << "mean," << Number(summary.Mean) << '\n';
}

void WriteResonanceTable(std::ostream& out, const TResonanceResult& result) {
  out << "rate_per_min,start_s,end_s,intervals,lf_ms2,lf_peak_hz,lf_peak_ms2_per_hz,"
         "amplitude_bpm,phase_deg,coherence\n";
  for (const TResonanceRow& row : result.Rows)
    out << Number(row.Step.Rate) << ',' << Number(row.Step.Start) << ',' << Number(row.Step.End)
        << ',' << row.Intervals << ',' << Number(row.LFPower) << ',' << Number(row.PeakHz) << ','
        << Number(row.PeakDensity) << ',' << Number(row.Amplitude) << ',' << Number(row.PhaseDeg)
        << ',' << Number(row.Coherence) << '\n';
  out << "recommended,";
  // Recommended is an index into Rows, so it must be set from the same result.
  if (result.Recommended)
    out << Number(result.Rows[*result.Recommended].Step.Rate);
  out << '\n';
}

}  // namespace velmora
