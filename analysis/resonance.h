#pragma once

// The resonance-frequency assessment: the participant breathes with the pacer at a few
// rates in turn; for each step the heart rhythm's answer is measured and the rate where
// it oscillates most is recommended.
//
// For each step, on the kept intervals whose middle lies in [Start, End] (an interval
// stands at its middle, where its length best tells the heart's pace):
// - LF power (0.04-0.15 Hz, ms^2) and the LF peak (frequency, density in ms^2/Hz) of the
//   standard indices' Welch spectrum of those intervals;
// - amplitude: for every whole pacer cycle inside the step (cycles start at Start, one
//   lasts 60 / Rate s) the highest minus the lowest heart rate (60000 / interval, bpm) of
//   the intervals in it, averaged over the cycles with at least two;
// - phase: the heart rate (linear between beats, 4 Hz over the step, mean removed, Hann
//   window) against the pacer's volume (same samples) at the pacer frequency, as the
//   angle of the cross spectrum X_hr * conj(X_pacer) in degrees (-180, 180]; positive when
//   the heart rate leads the breath, 0 when they rise and fall together;
// - coherence: the mean coherence ratio of the windows lying wholly in the step (every
//   5 s from Start + 64 s).
// Recommended: of the steps with an amplitude and an LF power, the one with the smallest
// sum of its ranks by amplitude and by LF power (largest first); on a tie the LF peak
// closest to the pacer frequency, then the earlier step.

#include <optional>
#include <span>
#include <vector>

namespace velmora {

struct TBreathingStep {
  double Start = 0.0;        // s
  double End = 0.0;          // s
  double Rate = 6.0;         // breaths per minute
  double InhaleShare = 0.5;  // of the pacer during the step
};

struct TResonanceRow {
  TBreathingStep Step;
  int Intervals = 0;
  std::optional<double> LFPower;      // ms^2
  std::optional<double> PeakHz;       // LF peak
  std::optional<double> PeakDensity;  // ms^2/Hz
  std::optional<double> Amplitude;    // bpm, peak to trough per breath
  std::optional<double> PhaseDeg;
  std::optional<double> Coherence;
};

struct TResonanceResult {
  std::vector<TResonanceRow> Rows;  // in the order of the steps
  std::optional<std::size_t> Recommended;
};

// beatTimes in s ascending; excluded as in TCoherenceMeter (empty: nothing excluded).
TResonanceResult AssessResonance(std::span<const double> beatTimes, std::span<const bool> excluded,
                                 std::span<const TBreathingStep> steps);

// The recommendation rule above on rows filled elsewhere.
std::optional<std::size_t> RecommendResonanceRow(std::span<const TResonanceRow> rows);

}  // namespace velmora
