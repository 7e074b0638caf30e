/*
 * Holds the tables of bands and reference ranges and finds the band a value belongs to. Each scale
 * accessor ties a constant table to an edge rule in a TScale and returns a reference to it;
 * BandIndex applies that rule and BandOf returns the band itself. The scales are built on first
 * use and stay unchanged, so callers may keep the references. A table must be ascending, without
 * gaps and not empty, since the lookup compares one edge per band and checks nothing else.
 * BodyMassIndex and TrendOf are plain arithmetic beside the lookup.
 */
#include "analysis/clinical_norms.h"

#include <cmath>

namespace velmora::norms {
namespace {

// clang-format off
// Stress index (Baevsky's IN, conventional units). Grades number the index tab's texts;
// the conclusion has one text for everything from 200 up.
constexpr TBand kStressIndex[] = {
    {0,    30,   1, 1, "svf.concl.in1"},
    {30,   60,   2, 3, "svf.concl.in2"},
    {60,   120,  3, 5, "svf.concl.in3"},
    {120,  200,  4, 4, "svf.concl.in4"},
    {200,  500,  5, 3, "svf.concl.in5"},
    {500,  1000, 6, 2, "svf.concl.in5"},
    {1000, 3000, 7, 1, "svf.concl.in5"},
};
// Amplitude of the mode, % ("price of adaptation").
constexpr TBand kAdaptation[] = {
    {0,  15,  5},
    {15, 30,  4},
    {30, 50,  3},
    {50, 80,  2},
    {80, 100, 1},
};
// LF/HF ("speed of ageing").
constexpr TBand kAgeing[] = {
    {0,   0.7, 4},
    {0.7, 2,   3},
    {2,   5,   2},
    {5,   7,   1},
};
// The health index, %.
constexpr TBand kHealth[] = {
    {0,  25,  4},
    {25, 50,  3},
    {50, 75,  2},
    {75, 100, 1},
};
// RR intervals, ms, on the histogram: relative norm (1), strain (2), risk (3).
constexpr TBand kRRInterval[] = {
    {0,    667,  3},
    {667,  750,  2},
    {750,  850,  1},
    {850,  1000, 2},
    {1000, 2000, 3},
};
// Each edge lies 1 above the women's one while the points are the same: an index of 19.5 earns a
// man 4 and a woman 5.
constexpr TBand kHealthBodyMassMen[] = {
    {-kOpen, 18,     0, 2},
    {18,     20,     0, 4},
    {20,     25,     0, 5},
    {25,     28,     0, 3},
    {28,     kOpen,  0, 1},
};
constexpr TBand kHealthBodyMassWomen[] = {
    {-kOpen, 17,     0, 2},
    {17,     19,     0, 4},
    {19,     24,     0, 5},
    {24,     27,     0, 3},
    {27,     kOpen,  0, 1},
};
// The points fall off on both sides of 60..70, so a higher band does not mean a higher score.
constexpr TBand kHealthPulse[] = {
    {-kOpen, 50,    0, 1},
    {50,     60,    0, 3},
    {60,     70,    0, 5},
    {70,     80,    0, 4},
    {80,     90,    0, 3},
    {90,     100,   0, 2},
    {100,    kOpen, 0, 1},
};
// The best band gives 5 points here as in the body mass, pulse and stress index tables, and the
// worst gives 1. Four measures times kHealthScoreFactor thus span 4 * 5 = 20 to 20 * 5 = 100; new
// points must keep that range.
constexpr TBand kHealthTotalPower[] = {
    {-kOpen, 300,   0, 1},
    {300,    700,   0, 2},
    {700,    1500,  0, 3},
    {1500,   3000,  0, 5},
    {3000,   5000,  0, 4},
    {5000,   7000,  0, 3},
    {7000,   kOpen, 0, 1},
};
// The two zeros fill Grade and HealthScore, which this table leaves unused; the initialisers go by
// position, so they are needed to reach TextId.
constexpr TBand kHeartRateConclusion[] = {
    {-kOpen, 50,    0, 0, "svf.concl.pulse1"},
    {50,     60,    0, 0, "svf.concl.pulse2"},
    {60,     80,    0, 0, "svf.concl.pulse3"},
    {80,     90,    0, 0, "svf.concl.pulse4"},
    {90,     kOpen, 0, 0, "svf.concl.pulse5"},
};
// The upper edges differ from those of kHealthTotalPower: 4500 lies in 3000..5000 there and in
// 4000..6000 here. A change to one table does not carry over to the other.
constexpr TBand kTotalPowerConclusion[] = {
    {-kOpen, 300,   0, 0, "svf.concl.tp1"},
    {300,    700,   0, 0, "svf.concl.tp2"},
    {700,    1500,  0, 0, "svf.concl.tp3"},
    {1500,   3000,  0, 0, "svf.concl.tp4"},
    {3000,   4000,  0, 0, "svf.concl.tp5"},
    {4000,   6000,  0, 0, "svf.concl.tp6"},
    {6000,   kOpen, 0, 0, "svf.concl.tp7"},
};
// This table and the next two have the same edges, 300 and 700, but each names its own texts, so
// they can't be one table.
constexpr TBand kHFConclusion[] = {
    {-kOpen, 300,   0, 0, "svf.concl.hf1"},
    {300,    700,   0, 0, "svf.concl.hf2"},
    {700,    kOpen, 0, 0, "svf.concl.hf3"},
};
constexpr TBand kLFConclusion[] = {
    {-kOpen, 300,   0, 0, "svf.concl.lf1"},
    {300,    700,   0, 0, "svf.concl.lf2"},
    {700,    kOpen, 0, 0, "svf.concl.lf3"},
};
constexpr TBand kVLFConclusion[] = {
    {-kOpen, 300,   0, 0, "svf.concl.vlf1"},
    {300,    700,   0, 0, "svf.concl.vlf2"},
    {700,    kOpen, 0, 0, "svf.concl.vlf3"},
};
// WHO grades of the body mass index.
constexpr TBand kBodyMassGrades[] = {
    {-kOpen, 16.5,  0, 0, "svf.concl.imt1"},
    {16.5,   18.5,  0, 0, "svf.concl.imt2"},
    {18.5,   25,    0, 0, "svf.concl.imt3"},
    {25,     30,    0, 0, "svf.concl.imt4"},
    {30,     35,    0, 0, "svf.concl.imt5"},
    {35,     40,    0, 0, "svf.concl.imt6"},
    {40,     kOpen, 0, 0, "svf.concl.imt7"},
};
// Printed beside the indices: those of the result list with "." as its numbers are, the
// standard indices with the language's separator (ListFormat says which).
constexpr TReferenceRange kReferenceRanges[] = {
    {"HR",         60,   80,   0, 0, true},
    {"RRNN",       750,  1000, 0, 0, true},
    {"SDNN",       40,   80,   0, 0, true},
    {"RMSSD",      20,   50,   0, 0, true},
    {"CV",         3,    12,   0, 0, true},
    {"MxDMn",      150,  300,  0, 0, true},
    {"Mo",         0.75, 1.00, 2, 2, true},
    {"AMo",        30,   50,   0, 0, true},
    {"VR",         0.15, 0.30, 2, 2, true},
    {"IN",         60,   120,  0, 0, true},
    {"TP",         1500, 3000, 0, 0, true},
    {"VLF",        300,  700,  0, 0, true},
    {"LF",         300,  700,  0, 0, true},
    {"HF",         300,  700,  0, 0, true},
    {"LFnu",       40,   60,   0, 0, true},
    {"HFnu",       40,   60,   0, 0, true},
    {"SDNN_STD",   32,   93,   0, 0, false},
    {"RMSSD_STD",  19,   75,   0, 0, false},
    {"LFHF_STD",   1.1,  11.6, 1, 1, false},
    {"LF_NU",      30,   65,   0, 0, false},
    {"DFA_ALPHA1", 0.75, 1.5,  2, 1, false},
};
// clang-format on

template <std::size_t N>
TScale Scale(TEdgeOwner edge, const TBand (&bands)[N]) {
  // N is deduced from the array, so a new row is covered without a count to update. The span only
  // points at the bands, which must outlive the scale.
  return TScale{edge, std::span<const TBand>(bands, N)};
}

}  // namespace

// An edge value goes by the scale's rule: 30 on the stress index scale is not below the first To
// and lands in band 1, while 15 on the adaptation scale does not exceed the second From and stays
// in band 0. The count is unsigned and n - 1 is used, so the scale needs at least one band.
std::size_t BandIndex(const TScale& scale, double value) {
  const std::size_t n = scale.Bands.size();
  if (scale.Edge == TEdgeOwner::UpperBand) {
    // The first band whose upper edge lies above the value.
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (value < scale.Bands[i].To)
        return i;
    }
    // The last To is not compared, so a stress index of 5000 still gets the band 1000..3000.
    return n - 1;
  }
  // The highest band whose lower edge the value exceeds.
  for (std::size_t i = n - 1; i > 0; --i) {
    if (value > scale.Bands[i].From)
      return i;
  }
  // The first From is not compared either; whatever exceeds no later From ends here.
  return 0;
}

const TBand& BandOf(const TScale& scale, double value) {
  // The reference points into the table behind the span, not into the scale object.
  return scale.Bands[BandIndex(scale, value)];
}

const TScale& StressIndexScale() {
  // A local static is initialised once even when several threads call first; after that it is only
  // read. The other accessors rely on the same rule.
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kStressIndex);
  return scale;
}

const TScale& AdaptationScale() {
  // The edge rule matters for the grade: exactly 50 stays in 30..50 here, grade 3, while on the
  // health scale 50 moves up into 50..75.
  static const TScale scale = Scale(TEdgeOwner::LowerBand, kAdaptation);
  return scale;
}

const TScale& AgeingScale() {
  static const TScale scale = Scale(TEdgeOwner::LowerBand, kAgeing);
  return scale;
}

const TScale& HealthScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kHealth);
  return scale;
}

const TScale& RRIntervalScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kRRInterval);
  return scale;
}

const TScale& HealthBodyMassScale(bool woman) {
  // Both scales are built on the first call, whichever is asked for.
  static const TScale men = Scale(TEdgeOwner::UpperBand, kHealthBodyMassMen);
  static const TScale women = Scale(TEdgeOwner::UpperBand, kHealthBodyMassWomen);
  return woman ? women : men;
}

const TScale& HealthPulseScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kHealthPulse);
  return scale;
}

const TScale& HealthTotalPowerScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kHealthTotalPower);
  return scale;
}

const TScale& HeartRateConclusionScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kHeartRateConclusion);
  return scale;
}

const TScale& TotalPowerConclusionScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kTotalPowerConclusion);
  return scale;
}

const TScale& HFConclusionScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kHFConclusion);
  return scale;
}

const TScale& LFConclusionScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kLFConclusion);
  return scale;
}

const TScale& VLFConclusionScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kVLFConclusion);
  return scale;
}

const TScale& BodyMassGradeScale() {
  static const TScale scale = Scale(TEdgeOwner::UpperBand, kBodyMassGrades);
  return scale;
}

// Centimetres squared are 10000 times too large for kg/m², hence the factor: 81 kg at 180 cm is
// 810000 / 32400 = 25, which the grade scale puts in the band 25..30. The height is widened before
// it is squared, so the product can't overflow an int. The weight is not checked here.
std::optional<float> BodyMassIndex(int heightCm, int weightKg) {
  // This also keeps the division below from a zero divisor.
  if (heightCm <= 0)
    return std::nullopt;
  // Wide, then rounded once: the same float as the quotient taken in 32 bits.
  return static_cast<float>(static_cast<double>(weightKg) * 10000.0 /
                            (static_cast<double>(heightCm) * heightCm));
}

std::span<const TReferenceRange> ReportReferenceRanges() {
  return kReferenceRanges;
}

// The margin is taken from the size of first, so it stays positive for a negative value. From 50
// it is 5: 55 is Level, 56 Rose and 44 Fell. From 0 it is 0, and the smallest change counts. A NaN
// fails both comparisons and gives Level.
TTrend TrendOf(double first, double last) {
  const double margin = kTrendMargin * std::fabs(first);
  if (last > first + margin)
    return TTrend::Rose;
  if (last < first - margin)
    return TTrend::Fell;
  return TTrend::Level;
}

}  // namespace velmora::norms
