// Beat artefacts on a clean synthetic rhythm with artefacts put in: each is found and
// classified, nothing is flagged in the clean stretches, and the corrected series has the
// clean series' RMSSD; the threshold mode; the edges and degenerate series.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/artefact_classifier.h"
#include "analysis/artefact_correction.h"

namespace velmora {
namespace {

// Five minutes and more of a resting rhythm: breathing at 0.25 Hz, 10-s waves and a little
// beat-to-beat noise, beat times in ms from 0.
std::vector<double> CleanTimes(int intervals = 400) {
  std::mt19937 random(23);
  std::normal_distribution<double> noise(0.0, 5.0);
  std::vector<double> t{0.0};
  for (int i = 0; i < intervals; ++i) {
    const double s = t.back() / 1000.0;
    const double rr = 850.0 + 30.0 * std::sin(2.0 * std::numbers::pi * 0.25 * s) +
                      20.0 * std::sin(2.0 * std::numbers::pi * 0.1 * s) + noise(random);
    t.push_back(t.back() + std::round(rr));
  }
  return t;
}

double Rmssd(const std::vector<double>& times) {
  const std::vector<double> rr = IntervalsOf(times);
  double sum = 0.0;
  for (std::size_t i = 1; i < rr.size(); ++i) {
    sum += (rr[i] - rr[i - 1]) * (rr[i] - rr[i - 1]);
  }
  return std::sqrt(sum / static_cast<double>(rr.size() - 1));
}

std::string Describe(const std::vector<TArtefact>& artefacts) {
  std::string out;
  for (const TArtefact& a : artefacts) {
    out += std::to_string(a.Interval) + ":" + std::string(ArtefactKindName(a.Kind)) + " ";
  }
  return out;
}

// Damage done to a clean series, and what the classifier must find in it.
struct TArtefactCase {
  const char* Name;
  std::function<void(std::vector<double>&)> Damage;
  std::vector<TArtefact> Expected;
  int BeatsLost = 0;  // the last beat cannot be moved, only dropped
};

void ShiftBeat(std::vector<double>& t, std::size_t beat, double fraction) {
  t[beat] += fraction * (fraction < 0 ? t[beat] - t[beat - 1] : t[beat + 1] - t[beat]);
}

const std::vector<TArtefactCase>& Cases() {
  using K = TArtefactKind;
  static const std::vector<TArtefactCase> cases = {
      {"missed", [](auto& t) { t.erase(t.begin() + 101); }, {{100, K::Missed}}},
      {"extra",
       [](auto& t) { t.insert(t.begin() + 151, t[150] + 0.4 * (t[151] - t[150])); },
       {{150, K::Extra}}},
      {"premature ectopic", [](auto& t) { ShiftBeat(t, 200, -0.3); }, {{199, K::Ectopic}}},
      {"late ectopic", [](auto& t) { ShiftBeat(t, 250, 0.3); }, {{249, K::Ectopic}}},
      {"ectopic pair",
       [](auto& t) {
         ShiftBeat(t, 120, -0.3);
         ShiftBeat(t, 300, 0.35);
       },
       {{119, K::Ectopic}, {299, K::Ectopic}}},
      {"run of three missed",
       [](auto& t) { t.erase(t.begin() + 101, t.begin() + 104); },
       {{100, K::Missed}}},
      // A beat out of place beside a clean neighbour on one side only reads as misaligned.
      {"misaligned short before the last",
       [](auto& t) { ShiftBeat(t, t.size() - 2, -0.3); },
       {{398, K::Short}}},
      {"misaligned long at the end", [](auto& t) { t.back() += 340.0; }, {{399, K::Long}}, 1},
      {"first beat early", [](auto& t) { ShiftBeat(t, 1, -0.3); }, {{0, K::Ectopic}}},
      {"first interval missed", [](auto& t) { t.erase(t.begin() + 1); }, {{0, K::Missed}}},
      {"last interval extra",
       [](auto& t) { t.insert(t.end() - 1, t[t.size() - 2] + 300.0); },
       {{399, K::Extra}}},
      {"one of each",
       [](auto& t) {
         ShiftBeat(t, 300, -0.3);
         t.insert(t.begin() + 201, t[200] + 0.45 * (t[201] - t[200]));
         t.erase(t.begin() + 101);
       },
       {{100, K::Missed}, {199, K::Extra}, {299, K::Ectopic}}},
  };
  return cases;
}

TEST(ArtefactClassifier, FindsAndClassifiesEachInsertedArtefactAndNothingElse) {
  const std::vector<double> clean = CleanTimes();
  ASSERT_EQ(Describe(ClassifyArtefacts(IntervalsOf(clean))), "");
  for (const TArtefactCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    std::vector<double> damaged = clean;
    c.Damage(damaged);
    EXPECT_EQ(Describe(ClassifyArtefacts(IntervalsOf(damaged))), Describe(c.Expected));
  }
}

TEST(ArtefactCorrection, RestoresTheCleanRmssd) {
  const std::vector<double> clean = CleanTimes();
  const double cleanRmssd = Rmssd(clean);
  for (const TArtefactCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    std::vector<double> damaged = clean;
    c.Damage(damaged);
    const TArtefactCorrection correction = CorrectArtefacts(damaged, {});
    EXPECT_NEAR(Rmssd(correction.Times), cleanRmssd, 0.02 * cleanRmssd)
        << "damaged " << Rmssd(damaged);
    EXPECT_EQ(correction.Times.size() + static_cast<std::size_t>(c.BeatsLost), clean.size());
    EXPECT_GT(correction.Passes, 0);
    // The edits replayed on the recording's beats give the same times.
    TRRList beats(damaged.size());
    for (std::size_t i = 0; i < damaged.size(); ++i) {
      beats[i].Rtime = damaged[i];
    }
    EXPECT_EQ(BeatTimes(ApplyBeatEdits(beats, correction.Edits)), correction.Times);
  }
}

TEST(ArtefactClassifier, ThresholdLevelsFlagWhatDiffersFromTheLocalMedianByMore) {
  std::vector<double> t = CleanTimes();
  t[201] += 200.0;           // interval 200 +200 ms, 201 -200 ms: one late beat
  t.erase(t.begin() + 101);  // interval 100 twice as long
  const std::vector<double> rr = IntervalsOf(t);
  EXPECT_EQ(Describe(ThresholdArtefacts(rr, TThresholdLevel::VeryLow)), "100:missed ");
  EXPECT_EQ(Describe(ThresholdArtefacts(rr, TThresholdLevel::Medium)), "100:missed ");
  EXPECT_EQ(Describe(ThresholdArtefacts(rr, TThresholdLevel::Strong)), "100:missed 199:ectopic ");
  // At 50 ms the breathing wave itself goes over.
  EXPECT_GT(ThresholdArtefacts(IntervalsOf(CleanTimes()), TThresholdLevel::VeryStrong).size(), 3u);
  const TArtefactCorrection corrected = CorrectArtefacts(t, {TThresholdLevel::Strong});
  EXPECT_TRUE(ThresholdArtefacts(IntervalsOf(corrected.Times), TThresholdLevel::Strong).empty());
  EXPECT_EQ(corrected.Count(TArtefactKind::Missed), 1);
  EXPECT_EQ(corrected.Count(TArtefactKind::Ectopic), 1);
  for (int level = 0; level < kThresholdLevels; ++level) {
    const auto value = static_cast<TThresholdLevel>(level);
    EXPECT_EQ(ThresholdLevelOfName(ThresholdLevelName(value)), value);
  }
  EXPECT_EQ(ThresholdLevelMs(TThresholdLevel::VeryLow), 450.0);
  EXPECT_EQ(ThresholdLevelMs(TThresholdLevel::VeryStrong), 50.0);
  EXPECT_FALSE(ThresholdLevelOfName("auto"));
}

TEST(ArtefactClassifier, ShortConstantAndDamagedSeries) {
  EXPECT_TRUE(ClassifyArtefacts({}).empty());
  EXPECT_TRUE(ClassifyArtefacts(std::vector<double>{800.0}).empty());
  // Shorter than the 91-interval window: classified on what there is.
  std::vector<double> shortSeries = IntervalsOf(CleanTimes(40));
  shortSeries[20] += shortSeries[21];
  shortSeries.erase(shortSeries.begin() + 21);
  EXPECT_EQ(Describe(ClassifyArtefacts(shortSeries)), "20:missed ");
  // A constant series has no spread at all: nothing in it is an artefact, and one beat out of
  // place in it is found without dividing by a zero threshold.
  const std::vector<double> constant(300, 1000.0);
  EXPECT_TRUE(ClassifyArtefacts(constant).empty());
  EXPECT_TRUE(ThresholdArtefacts(constant, TThresholdLevel::VeryStrong).empty());
  std::vector<double> paced = constant;
  paced[150] = 700.0;
  paced[151] = 1300.0;
  EXPECT_EQ(Describe(ClassifyArtefacts(paced)), "150:ectopic ");
  // Values that are no interval are never flagged and do not upset the rest.
  std::vector<double> damaged = IntervalsOf(CleanTimes());
  damaged[50] = std::nan("");
  damaged[60] = -5.0;
  damaged[70] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Describe(ClassifyArtefacts(damaged)), "");
}

TEST(ArtefactCorrection, StopsWhenTheCountNoLongerFallsAndReportsThePercentage) {
  // A pause cannot be moved away: the next pass finds as many, so it stops after one.
  std::vector<double> t = CleanTimes();
  for (std::size_t i = 181; i < t.size(); ++i) {
    t[i] += 500.0;
  }
  const TArtefactCorrection pause = CorrectArtefacts(t, {});
  EXPECT_EQ(pause.Passes, 1);
  ASSERT_EQ(pause.Found.size(), 1u);
  EXPECT_EQ(pause.Found[0].Kind, TArtefactKind::Long);
  EXPECT_NEAR(pause.CorrectedPercent(), 100.0 / 401.0, 1e-9);
  // Nothing to correct: no pass, no edit, the times as they were.
  const std::vector<double> clean = CleanTimes();
  const TArtefactCorrection none = CorrectArtefacts(clean, {});
  EXPECT_EQ(none.Passes, 0);
  EXPECT_TRUE(none.Edits.empty());
  EXPECT_EQ(none.Times, clean);
  EXPECT_EQ(none.CorrectedPercent(), 0.0);
  // Two beats never lose one.
  EXPECT_EQ(CorrectArtefacts(std::vector<double>{0.0, 300.0}, {}).Times.size(), 2u);
}

// Later passes classify only around what the pass before changed; on a long series with
// artefacts of every kind that needs several passes, the result is the whole series' one.
TEST(ArtefactCorrection, PassesAroundTheChangesGiveTheWholeSeriesResult) {
  const std::vector<double> clean = CleanTimes(6000);
  std::vector<double> t;
  for (std::size_t b = 0; b < clean.size(); ++b) {
    if (b < 40 || b % 40 != 0 || b + 1 >= clean.size()) {
      t.push_back(clean[b]);
      continue;
    }
    switch ((b / 40) % 5) {
      case 0:
        t.push_back(clean[b] - 0.3 * (clean[b] - clean[b - 1]));
        break;
      case 1:
        t.push_back(clean[b] + 0.3 * (clean[b + 1] - clean[b]));
        break;
      case 2:
        break;
      case 3:
        t.push_back(clean[b]);
        t.push_back(clean[b] + 0.4 * (clean[b + 1] - clean[b]));
        break;
      default:
        t.push_back(clean[b] + 0.15 * (clean[b + 1] - clean[b]));
        break;
    }
  }
  for (const TArtefactMethod& method :
       {TArtefactMethod{}, TArtefactMethod{TThresholdLevel::Strong}}) {
    const TArtefactCorrection around = CorrectArtefacts(t, method);
    const TArtefactCorrection whole = CorrectArtefacts(t, method, true);
    EXPECT_GT(whole.Passes, method.Threshold ? 0 : 1);
    EXPECT_EQ(around.Passes, whole.Passes);
    EXPECT_EQ(around.Times, whole.Times);
    EXPECT_EQ(around.Edits.size(), whole.Edits.size());
    for (int k = 0; k < kArtefactKinds; ++k) {
      EXPECT_EQ(around.Count(static_cast<TArtefactKind>(k)),
                whole.Count(static_cast<TArtefactKind>(k)));
    }
  }
}

TEST(ArtefactCorrection, EditsKeepTheFlagsOfTheBeatsTheyLeave) {
  TRRList beats(5);
  for (std::size_t i = 0; i < beats.size(); ++i) {
    beats[i].Rtime = 1000.0 * static_cast<double>(i);
  }
  beats[3].IsBad = true;
  const std::vector<TBeatEdit> edits = {{TBeatEditKind::Delete, 1, 0.0, 1000.0},
                                        {TBeatEditKind::Insert, 1, 1500.0, 0.0},
                                        {TBeatEditKind::Move, 3, 3100.0, 3000.0}};
  const TRRList out = ApplyBeatEdits(beats, edits);
  EXPECT_EQ(BeatTimes(out), (std::vector<double>{0.0, 1500.0, 2000.0, 3100.0, 4000.0}));
  EXPECT_TRUE(out[3].IsBad);
  EXPECT_FALSE(out[1].IsBad);
}

}  // namespace
}  // namespace velmora
