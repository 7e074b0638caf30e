#pragma once

// Classification of beat artefacts in a series of RR intervals.
//
// Automatic: the published beat classification of Lipponen and Tarvainen (2019). With
// dRR(j) = RR(j) - RR(j-1) divided by Th1 = 5.2 x the quartile deviation of |dRR| over a
// centred window of 91 intervals, and mRR = RR - (centred 11-interval median), negative
// values doubled, divided by Th2 = 5.2 x the quartile deviation of |mRR| over 91:
// - an interval is examined only when |dRR| > 1;
// - ectopic: S11 = dRR(j), S12 = max(dRR(j-1), dRR(j+1)) when dRR(j) > 0 else the min;
//   (S11 > 1 and S12 < -0.13 S11 - 0.17) or (S11 < -1 and S12 > -0.13 S11 + 0.17);
// - long: S21 = dRR(j) > 1 and S22 < -1, short: S21 < -1 and S22 > 1, with S22 =
//   min(dRR(j+1), dRR(j+2)) when dRR(j) >= 0 else the max; |mRR| > 3 also makes it long
//   (mRR > 0) or short; interval j+1 is evaluated too when |dRR(j+1)| < |dRR(j+2)|;
// - missed: long and |RR/2 - median| < Th2; extra: short and |RR(j) + RR(j+1) - median| <
//   Th2; any other long or short interval is a misaligned beat. A run of missed beats
//   is the same test with the interval cut into round(RR / median) parts.
//
// Threshold: an interval further from its centred 11-interval median than the level is
// an artefact; long or short by its sign, missed or extra by the same tests with the
// level in place of Th2, ectopic when the next interval is off the other way.
//
// Every artefact names the interval it disturbs and thereby the beat to correct: the
// beat ending that interval (extra: deleted; ectopic, long, short: moved), or, for a
// missed beat, the interval a beat is inserted into.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

enum class TArtefactKind { Ectopic, Missed, Extra, Long, Short };
inline constexpr int kArtefactKinds = 5;

struct TArtefact {
  std::size_t Interval = 0;  // index into the intervals (interval i runs from beat i to i+1)
  TArtefactKind Kind = TArtefactKind::Ectopic;
  bool operator==(const TArtefact&) const = default;
};

// The five levels of the threshold mode, as users know them from analysis software.
enum class TThresholdLevel { VeryLow, Low, Medium, Strong, VeryStrong };
inline constexpr int kThresholdLevels = 5;

// The largest difference from the local median an interval may have at `level`, ms:
// very low 450, low 350, medium 250, strong 150, very strong 50.
double ThresholdLevelMs(TThresholdLevel level);

// The command-line name of a kind ("ectopic", "missed", "extra", "long", "short") and of a
// level ("verylow", "low", "medium", "strong", "verystrong"), and the level of a name.
std::string_view ArtefactKindName(TArtefactKind kind);
std::string_view ThresholdLevelName(TThresholdLevel level);
std::optional<TThresholdLevel> ThresholdLevelOfName(std::string_view name);

// The artefacts of `rr` (ms) in ascending interval order, at most one per interval.
// Intervals that are no positive finite number are never flagged and never raise a
// threshold; an empty or one-interval series has none.
std::vector<TArtefact> ClassifyArtefacts(std::span<const double> rr);
std::vector<TArtefact> ThresholdArtefacts(std::span<const double> rr, TThresholdLevel level);

}  // namespace velmora
