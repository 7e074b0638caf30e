#pragma once

// The clinical norms of the program, once: the bands of the integral indices (stress index,
// amplitude of the mode, LF/HF, health), the scores of the health index, the thresholds of
// the report's conclusion fragments, the body mass index with its grades, the reference
// ranges printed in the reports and the margin of the course dynamics. Every reader (index
// bars, index texts, health index, conclusion, reports, dynamics) takes them from here.
// Plain C++: the bands name the language table's texts by identifier only.

#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::norms {

inline constexpr double kOpen = std::numeric_limits<double>::infinity();

// Who owns a value lying exactly on the edge between two bands.
enum class TEdgeOwner {
  UpperBand,  // [From, To): an edge value belongs to the band above it
  LowerBand,  // (From, To]: an edge value belongs to the band below it
};

// One band of a scale. Bands run upwards and meet: each To is the next band's From. The
// first From and the last To are the ends of the bar's picture (±kOpen where there is no
// picture); a value beyond them still belongs to the first or last band.
struct TBand {
  double From = 0;
  double To = 0;
  int Grade = 0;        // the number of the band's texts ("svf.intind3.<Grade>", its hint
                        // "svf.intind3.hint<Grade>"), or of its score, as the reader uses it
  int HealthScore = 0;  // points towards the health index (0: not a health scale)
  const char* TextId = nullptr;  // the band's conclusion text, where the report has one
};

struct TScale {
  TEdgeOwner Edge = TEdgeOwner::UpperBand;
  std::span<const TBand> Bands;
};

// The position of value's band in the scale from 0 (lowest). A NaN falls into the band
// the comparisons leave it in: the highest for UpperBand scales, the lowest for LowerBand.
std::size_t BandIndex(const TScale& scale, double value);
const TBand& BandOf(const TScale& scale, double value);

// The integral indices of the indices tab, each a bar and a text block.
const TScale& StressIndexScale();  // IN, 0 ... 3000 on the bar; grades 1 (below 30) ... 7
const TScale& AdaptationScale();   // AMo, %, 0 ... 100; grades 5 (15 and below) ... 1
const TScale& AgeingScale();       // LF/HF, 0 ... 7; grades 4 (0.7 and below) ... 1
const TScale& HealthScale();       // health index, %, 0 ... 100; grades 4 (below 25) ... 1

// The interval histogram's background, RR in ms: grade 1 relative norm, 2 strain, 3 risk.
const TScale& RRIntervalScale();

// The health index: points per band of each measure (HealthScore), summed and times 5.
const TScale& HealthBodyMassScale(bool woman);  // BMI
const TScale& HealthPulseScale();               // heart rate, bpm
const TScale& HealthTotalPowerScale();          // TP, ms²
// (the stress index's points are in StressIndexScale's HealthScore)
inline constexpr int kHealthScoreFactor = 5;
// A card outside these measures gives no health index.
inline constexpr int kHealthMinHeight = 50;   // cm
inline constexpr int kHealthMaxHeight = 300;  // cm
inline constexpr int kHealthMinWeight = 30;   // kg
inline constexpr int kHealthMaxWeight = 200;  // kg

// The conclusion fragments of the examination report (TextId of the band; the stress
// index's are in StressIndexScale). A value of 0 gives no fragment: it is how an index
// absent from the result reads.
const TScale& HeartRateConclusionScale();   // Pulse: svf.concl.pulse1 ... pulse5
const TScale& TotalPowerConclusionScale();  // TP: svf.concl.tp1 ... tp7
const TScale& HFConclusionScale();          // HF: svf.concl.hf1 ... hf3
const TScale& LFConclusionScale();          // LF: svf.concl.lf1 ... lf3
const TScale& VLFConclusionScale();         // VLF: svf.concl.vlf1 ... vlf3
// IC above this: autonomous regulation prevails (svf.concl.ic1), else central (ic2).
inline constexpr double kCentralisationLimit = 1.0;
// HF above LF: recovery prevails (svf.concl.hf_lf1), else exhaustion (hf_lf2).

// Body mass index, kg/m², as the report and the health index grade it: computed wide and
// held as the 32-bit value the grades are compared with. None for a height of 0 or less.
std::optional<float> BodyMassIndex(int heightCm, int weightKg);
const TScale& BodyMassGradeScale();  // svf.concl.imt1 ... imt7

// A reference range printed in the examination report beside an index ("$REF_<Key>$").
struct TReferenceRange {
  std::string_view Key;  // the placeholder's key: "$REF_" Key "$"
  double Low = 0;
  double High = 0;
  int LowDecimals = 0;  // as printed
  int HighDecimals = 0;
  // Written as the result list writes its numbers ("." always), so the range matches the
  // value beside it; otherwise with the language's decimal separator, as the standard
  // indices are.
  bool ListFormat = true;
};
std::span<const TReferenceRange> ReportReferenceRanges();

// The course dynamics: an index whose last session differs from its first by at most this
// share of the first session's value stayed level; beyond it, it rose or fell.
inline constexpr double kTrendMargin = 0.10;

enum class TTrend { Rose, Fell, Level };
// The trend from `first` to `last` with the margin kTrendMargin.
TTrend TrendOf(double first, double last);

}  // namespace velmora::norms
