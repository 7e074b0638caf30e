// The clinical norms table: every band of every scale pinned row by row, where an edge value
// goes, the body mass index, the reference ranges and the trend margin of the dynamics.

#include "analysis/clinical_norms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace velmora::norms {
namespace {

// One expected band, compared field by field with the TBand at the same index. An empty TextId
// matches a band whose pointer is null or points to an empty string.
struct TRow {
  double From;
  double To;
  int Grade;
  int HealthScore;
  std::string TextId;
};

// Scale is a reference, so the object a scale function hands out has to outlive the case. Rows
// must follow the scale's own band order, because the two are matched by index.
struct TScaleCase {
  const char* Name;
  const TScale& Scale;
  TEdgeOwner Edge;
  std::vector<TRow> Rows;
};

// Both scale tests walk this table, so a scale added here gets its bands pinned and its edges
// checked. Bands may share a text and still differ: the stress index uses svf.concl.in5 from 200
// to 500, 500 to 1000 and 1000 to 3000, with grades 5, 6 and 7 and scores 3, 2 and 1.
std::vector<TScaleCase> Cases() {
  return {
      {"stress index",
       StressIndexScale(),
       TEdgeOwner::UpperBand,
       {{0, 30, 1, 1, "svf.concl.in1"},
        {30, 60, 2, 3, "svf.concl.in2"},
        {60, 120, 3, 5, "svf.concl.in3"},
        {120, 200, 4, 4, "svf.concl.in4"},
        {200, 500, 5, 3, "svf.concl.in5"},
        {500, 1000, 6, 2, "svf.concl.in5"},
        {1000, 3000, 7, 1, "svf.concl.in5"}}},
      {"amplitude of the mode",
       AdaptationScale(),
       TEdgeOwner::LowerBand,
       {{0, 15, 5, 0, ""},
        {15, 30, 4, 0, ""},
        {30, 50, 3, 0, ""},
        {50, 80, 2, 0, ""},
        {80, 100, 1, 0, ""}}},
      {"LF/HF",
       AgeingScale(),
       TEdgeOwner::LowerBand,
       {{0, 0.7, 4, 0, ""}, {0.7, 2, 3, 0, ""}, {2, 5, 2, 0, ""}, {5, 7, 1, 0, ""}}},
      {"health index",
       HealthScale(),
       TEdgeOwner::UpperBand,
       {{0, 25, 4, 0, ""}, {25, 50, 3, 0, ""}, {50, 75, 2, 0, ""}, {75, 100, 1, 0, ""}}},
      {"RR interval on the histogram",
       RRIntervalScale(),
       TEdgeOwner::UpperBand,
       {{0, 667, 3, 0, ""},
        {667, 750, 2, 0, ""},
        {750, 850, 1, 0, ""},
        {850, 1000, 2, 0, ""},
        {1000, 2000, 3, 0, ""}}},
      {"health: BMI of a man",
       HealthBodyMassScale(false),
       TEdgeOwner::UpperBand,
       {{-kOpen, 18, 0, 2, ""},
        {18, 20, 0, 4, ""},
        {20, 25, 0, 5, ""},
        {25, 28, 0, 3, ""},
        {28, kOpen, 0, 1, ""}}},
      {"health: BMI of a woman",
       HealthBodyMassScale(true),
       TEdgeOwner::UpperBand,
       {{-kOpen, 17, 0, 2, ""},
        {17, 19, 0, 4, ""},
        {19, 24, 0, 5, ""},
        {24, 27, 0, 3, ""},
        {27, kOpen, 0, 1, ""}}},
      {"health: pulse",
       HealthPulseScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 50, 0, 1, ""},
        {50, 60, 0, 3, ""},
        {60, 70, 0, 5, ""},
        {70, 80, 0, 4, ""},
        {80, 90, 0, 3, ""},
        {90, 100, 0, 2, ""},
        {100, kOpen, 0, 1, ""}}},
      {"health: total power",
       HealthTotalPowerScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 300, 0, 1, ""},
        {300, 700, 0, 2, ""},
        {700, 1500, 0, 3, ""},
        {1500, 3000, 0, 5, ""},
        {3000, 5000, 0, 4, ""},
        {5000, 7000, 0, 3, ""},
        {7000, kOpen, 0, 1, ""}}},
      {"conclusion: heart rate",
       HeartRateConclusionScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 50, 0, 0, "svf.concl.pulse1"},
        {50, 60, 0, 0, "svf.concl.pulse2"},
        {60, 80, 0, 0, "svf.concl.pulse3"},
        {80, 90, 0, 0, "svf.concl.pulse4"},
        {90, kOpen, 0, 0, "svf.concl.pulse5"}}},
      {"conclusion: total power",
       TotalPowerConclusionScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 300, 0, 0, "svf.concl.tp1"},
        {300, 700, 0, 0, "svf.concl.tp2"},
        {700, 1500, 0, 0, "svf.concl.tp3"},
        {1500, 3000, 0, 0, "svf.concl.tp4"},
        {3000, 4000, 0, 0, "svf.concl.tp5"},
        {4000, 6000, 0, 0, "svf.concl.tp6"},
        {6000, kOpen, 0, 0, "svf.concl.tp7"}}},
      {"conclusion: HF",
       HFConclusionScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 300, 0, 0, "svf.concl.hf1"},
        {300, 700, 0, 0, "svf.concl.hf2"},
        {700, kOpen, 0, 0, "svf.concl.hf3"}}},
      {"conclusion: LF",
       LFConclusionScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 300, 0, 0, "svf.concl.lf1"},
        {300, 700, 0, 0, "svf.concl.lf2"},
        {700, kOpen, 0, 0, "svf.concl.lf3"}}},
      {"conclusion: VLF",
       VLFConclusionScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 300, 0, 0, "svf.concl.vlf1"},
        {300, 700, 0, 0, "svf.concl.vlf2"},
        {700, kOpen, 0, 0, "svf.concl.vlf3"}}},
      {"body mass grades",
       BodyMassGradeScale(),
       TEdgeOwner::UpperBand,
       {{-kOpen, 16.5, 0, 0, "svf.concl.imt1"},
        {16.5, 18.5, 0, 0, "svf.concl.imt2"},
        {18.5, 25, 0, 0, "svf.concl.imt3"},
        {25, 30, 0, 0, "svf.concl.imt4"},
        {30, 35, 0, 0, "svf.concl.imt5"},
        {35, 40, 0, 0, "svf.concl.imt6"},
        {40, kOpen, 0, 0, "svf.concl.imt7"}}},
  };
}

TEST(ClinicalNorms, EveryBandOfEveryScaleAsPinned) {
  for (const TScaleCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Scale.Edge, c.Edge);
    // A count mismatch ends the test here, because the loop indexes Bands by row number and would
    // read past the end of a shorter list.
    ASSERT_EQ(c.Scale.Bands.size(), c.Rows.size());
    for (std::size_t i = 0; i < c.Rows.size(); ++i) {
      const TBand& band = c.Scale.Bands[i];
      const TRow& row = c.Rows[i];
      // Bounds are compared exactly, without a tolerance: a limit such as 0.7 has to be the same
      // double in the scale and in the row.
      EXPECT_EQ(band.From, row.From) << "band " << i;
      EXPECT_EQ(band.To, row.To) << "band " << i;
      EXPECT_EQ(band.Grade, row.Grade) << "band " << i;
      EXPECT_EQ(band.HealthScore, row.HealthScore) << "band " << i;
      // Building a std::string from a null pointer is undefined, so a band without a text is
      // compared as an empty string.
      EXPECT_EQ(std::string(band.TextId ? band.TextId : ""), row.TextId) << "band " << i;
      // Neighbours must meet without a gap or an overlap: the stress band 60 to 120 starts where
      // 30 to 60 ends. The first band has no predecessor to compare with.
      if (i > 0) {
        EXPECT_EQ(band.From, c.Scale.Bands[i - 1].To) << "bands " << i - 1 << " and " << i;
      }
    }
  }
}

// A value on an edge belongs to the band the scale's rule names; just beside it, to the
// band on that side; beyond the ends, to the first or last band.
TEST(ClinicalNorms, EdgeValuesFallIntoTheOwningBand) {
  for (const TScaleCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const std::size_t n = c.Scale.Bands.size();
    // Only the n - 1 edges shared by two bands are tried; the outer limits have no second band
    // that could own them.
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double edge = c.Scale.Bands[i].To;
      // The closest doubles on either side of the edge, so even the smallest tolerance inside the
      // lookup would show up as a wrong index.
      const double below = std::nextafter(edge, -kOpen);
      const double above = std::nextafter(edge, kOpen);
      // For the stress index, 30 belongs to the upper band and gives index 1; for the amplitude of
      // the mode, 15 belongs to the lower band and gives index 0.
      EXPECT_EQ(BandIndex(c.Scale, edge), c.Edge == TEdgeOwner::UpperBand ? i + 1 : i) << edge;
      EXPECT_EQ(BandIndex(c.Scale, below), i) << below;
      EXPECT_EQ(BandIndex(c.Scale, above), i + 1) << above;
    }
    // Scales that start at 0 have no band containing this value, yet the lookup has to settle on
    // the first one instead of failing.
    EXPECT_EQ(BandIndex(c.Scale, -1e9), 0u);
    EXPECT_EQ(BandIndex(c.Scale, 1e9), n - 1);
    // Addresses are compared, so BandOf has to return a reference to the element inside Bands; an
    // equal copy would not pass.
    EXPECT_EQ(&BandOf(c.Scale, 1e9), &c.Scale.Bands[n - 1]);
  }
}

TEST(ClinicalNorms, BodyMassIndexIsTheQuotientRoundedOnceToFloat) {
  EXPECT_FALSE(BodyMassIndex(0, 70).has_value());
  // The square of -170 is positive, so a check for a zero divisor alone would let this height
  // through.
  EXPECT_FALSE(BodyMassIndex(-170, 70).has_value());
  EXPECT_FLOAT_EQ(*BodyMassIndex(170, 70), 24.221453f);
  // Over the card's whole range, the same float as the quotient of the exact 32-bit
  // operands (how the health index used to compute it).
  for (int h = kHealthMinHeight; h <= kHealthMaxHeight; ++h) {
    for (int w = kHealthMinWeight; w <= kHealthMaxWeight; ++w) {
      // The product h * h is exact as a float up to h = 4096 (2^24), and w * 10000 up to w = 1677,
      // so within those limits the division is the only step that rounds.
      const float narrow = static_cast<float>(w) * 10000.0f / static_cast<float>(h * h);
      // Equality is exact here, whereas EXPECT_FLOAT_EQ accepts a difference of 4 units in the
      // last place. The first mismatch ends the test, which keeps the nested loops from flooding
      // the log.
      ASSERT_EQ(*BodyMassIndex(h, w), narrow) << h << " cm, " << w << " kg";
    }
  }
}

TEST(ClinicalNorms, ReferenceRangesHaveOneKeyEachAndRunUpwards) {
  // The set holds views, not copies, so the characters behind each Key have to stay alive while
  // the loop inserts and compares them.
  std::set<std::string_view> keys;
  for (const TReferenceRange& range : ReportReferenceRanges()) {
    // insert reports false for a key already present, so a duplicate is named here as well as
    // lowering the count below.
    EXPECT_TRUE(keys.insert(range.Key).second) << range.Key;
    EXPECT_LT(range.Low, range.High) << range.Key;
  }
  // Adding or removing a reference range means changing this number too.
  EXPECT_EQ(keys.size(), 21u);
}

TEST(ClinicalNorms, TrendsBeyondTheMarginOfTheFirstValue) {
  // The rows below are built on 10 %: from 100, everything between 90 and 110 is Level, both ends
  // included, while 110.001 and 89.999 are changes. A different margin needs different rows.
  EXPECT_DOUBLE_EQ(kTrendMargin, 0.10);
  const struct {
    double first;
    double last;
    TTrend trend;
  } cases[] = {
      {147.6, 146.2, TTrend::Level},  // -1 %
      {38.8, 36.7, TTrend::Level},    // -5.4 %
      {100, 110, TTrend::Level},      // on the margin
      {100, 90, TTrend::Level},      {100, 110.001, TTrend::Rose}, {100, 89.999, TTrend::Fell},
      {2000, 3100, TTrend::Rose},    {40, 30, TTrend::Fell},       {0, 0, TTrend::Level},
      {0, 0.1, TTrend::Rose},  // no margin around 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrendOf(c.first, c.last), c.trend) << c.first << " -> " << c.last;
  }
}

}  // namespace
}  // namespace velmora::norms
