#pragma once

// The coherence ratio of a heart rhythm: how much of its variability sits in one narrow
// peak of the 0.04-0.26 Hz range. Defined exactly so that two implementations agree:
// - the interval series is the list of (time of the beat ending the interval in s, its
//   length in ms) of the kept intervals; between two points it is linear, before the
//   first and after the last it holds the end value;
// - a value at time End takes the 128 samples at End - 63.5 + k / 2 s (k = 0..127, 2 Hz,
//   the newest at End), removes their mean, multiplies them by the symmetric Hann window
//   0.5 - 0.5 cos(2 pi k / 127), pads them with zeros to 1024 points and takes |X(j)|^2
//   of the discrete Fourier transform at the lines j = 0..512 (j / 512 Hz);
// - the peak is the highest line with 0.04 <= f <= 0.26 Hz (the lowest on a tie), peak
//   power the sum of the lines within 0.015 Hz of it (both sides), total power the sum
//   of all lines but 0 Hz; ratio = peak power / (total power - peak power);
// - a value exists when the samples vary (by 1 us or more), the recording holds 64 s before End
// (the first beat at or before
//   End - 64) and at least two kept intervals end within the last 64 s.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

inline constexpr double kCoherenceWindowS = 64.0;
inline constexpr double kCoherenceStepS = 5.0;

struct TCoherencePoint {
  double Time = 0.0;    // end of the window, s
  double Ratio = 0.0;   // peak power / the rest
  double PeakHz = 0.0;  // frequency of the peak line
};

enum class TCoherenceLevel { Low, Medium, High };

struct TCoherenceThresholds {
  double Medium = 0.5;  // a ratio from here on is medium
  double High = 2.0;    // and from here on high
};

TCoherenceLevel CoherenceLevel(double ratio, const TCoherenceThresholds& thresholds);

// A recording's beats as the coherence and resonance take them: times in s and one
// exclusion flag per beat (bool[], since a vector<bool> gives no span).
struct TBeatSeries {
  std::vector<double> Times;
  std::unique_ptr<bool[]> Excluded;
  std::span<const bool> Flags() const { return {Excluded.get(), Times.size()}; }
};
TBeatSeries BeatSeriesOf(const TRRList& beats);

struct TCoherencePlan;

// Beat times (s, ascending); excluded, when not empty, holds one flag per beat: the
// interval starting at that beat is left out (as in the review's beat list).
class TCoherenceMeter {
 public:
  TCoherenceMeter();
  ~TCoherenceMeter();
  TCoherenceMeter(const TCoherenceMeter&) = delete;
  TCoherenceMeter& operator=(const TCoherenceMeter&) = delete;

  std::optional<TCoherencePoint> At(std::span<const double> beatTimes,
                                    std::span<const bool> excluded, double end);

  // A value every 5 s of recording time (end = 5, 10, ...) up to the last beat, where
  // one exists; none for a series longer than a week.
  std::vector<TCoherencePoint> Curve(std::span<const double> beatTimes,
                                     std::span<const bool> excluded);

 private:
  std::unique_ptr<TCoherencePlan> plan_;  // the transform is planned once per meter
};

// What a session's coherence curve adds up to: each point stands for one 5-s step.
struct TCoherenceSummary {
  double LowS = 0.0, MediumS = 0.0, HighS = 0.0;
  std::optional<double> Mean;
};

TCoherenceSummary SummarizeCoherence(std::span<const TCoherencePoint> curve,
                                     const TCoherenceThresholds& thresholds);

}  // namespace velmora
