// The shared helpers of the session windows, each as a table of cases.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/charts/time_axis.h"
#include "sessions/core/training_common.h"
#include "sessions/core/training_engine.h"
#include "sessions/ecg_sweep.h"

namespace velmora {
namespace {

// Halves go to the even second: 0.5 gives 0, while 1.5 and 2.5 both give 2. Rounding comes before
// the split into minutes, so 59.5 becomes 1:00 and not 0:60. Minutes run on past 59, and a
// negative time shows as 0:00.
TEST(TrainingCommon, FormatClockRoundsHalfToEven) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0, "0:00"},    {65, "1:05"},   {300, "5:00"},  {3600, "60:00"},  {59.5f, "1:00"},
               {0.5f, "0:00"}, {1.5f, "0:02"}, {2.5f, "0:02"}, {119.4f, "1:59"}, {-3, "0:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatClock(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
  }
}

// The rate is 60000 / RR: 60000 / 812.5 = 73.8, shown as 74, while the interval itself rounds to
// the even 812. Without a positive interval the text is one space, not an empty string.
TEST(TrainingCommon, FormatRRTextGivesIntervalAndRate) {
  EXPECT_EQ(FormatRRText(1000), QStringLiteral("(RR = 1000 мс; Пульс = 60 уд./мин.)"));
  EXPECT_EQ(FormatRRText(812.5f), QStringLiteral("(RR = 812 мс; Пульс = 74 уд./мин.)"));
  EXPECT_EQ(FormatRRText(0), QStringLiteral(" "));
  EXPECT_EQ(FormatRRText(-1), QStringLiteral(" "));
}

// The second argument chooses the wording: 0 for the training, 1 for finding the thresholds.
TEST(TrainingCommon, SessionCaptionNamesTheMode) {
  EXPECT_EQ(SessionCaption(2, 0), QStringLiteral("Сессия 2 из 6 — тренинг"));
  EXPECT_EQ(SessionCaption(1, 1), QStringLiteral("Сессия 1 из 6 — определение пороговых значений"));
}

TEST(TrainingCommon, TrimmedMeanDropsFivePercentAtEachEnd) {
  const struct {
    std::vector<float> list;
    float mean;
  } cases[] = {
      {{}, 0},
      {{700}, 700},
      {{900, 700}, 800},
      // n = 10: lo 0, hi 9, all of them.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5.5f},
  };
  // Each case is copied because TrimmedMeanRR sorts the list it is given.
  for (auto c : cases) {
    EXPECT_FLOAT_EQ(TrimmedMeanRR(c.list), c.mean);
  }
  // n = 20 drops the smallest and the largest; the list ends up sorted.
  std::vector<float> twenty;
  // Filled from 5000 down to 1, so that the sorting shows. With both extremes kept the mean would
  // be 19401 / 20 = 970.05; without them it is 800.
  for (int i = 20; i >= 1; --i) {
    twenty.push_back(i == 20 ? 5000.0f : i == 1 ? 1.0f : 800.0f);
  }
  EXPECT_FLOAT_EQ(TrimmedMeanRR(twenty), 800);
  EXPECT_TRUE(std::is_sorted(twenty.begin(), twenty.end()));
}

// The larger of |minV| and |maxV| decides. From 0.3 to 0.7 of the axis, ends included, nothing
// changes; outside that the new axis is twice this value, as 239 gives 478 and 561 gives 1122. A
// flat zero signal also leaves the axis alone.
TEST(EcgSweep, AutoScaleRule) {
  // Axis +-800: 0.3 x 800 = 240, 0.7 x 800 = 560.
  const struct {
    float minV, maxV;
    double axisMax;
    double newMax;  // 0: unchanged
  } cases[] = {
      {-100, 100, 800, 200}, {-50, 50, 800, 100}, {-239, 100, 800, 478},
      {-240, 100, 800, 0},   {0, 560, 800, 0},    {-300, 561, 800, 1122},
      {-50, 50, 100, 0},     {0, 0, 800, 0},      {-2000, 10, 800, 4000},
  };
  for (const auto& c : cases) {
    const std::optional<double> got = AutoScaleAmplitude(c.minV, c.maxV, c.axisMax);
    if (c.newMax == 0) {
      EXPECT_FALSE(got) << c.minV << " " << c.maxV;
    } else {
      ASSERT_TRUE(got) << c.minV << " " << c.maxV;
      EXPECT_DOUBLE_EQ(*got, c.newMax);
    }
  }
}

TEST(EcgSweep, TurnMovesThePageAndRestartsTheExtremes) {
  TEcgSweep sweep;
  sweep.ResetExtremes();
  sweep.Track(-30);
  sweep.Track(90);
  const TEcgSweep::TTurn turn = sweep.Turn(SecondsToDays(5), true, 800);
  EXPECT_DOUBLE_EQ(turn.NewMinDays, SecondsToDays(5));
  ASSERT_TRUE(turn.NewAmplitude);
  // The larger extreme is 90, below 240, so the axis becomes 2 x 90.
  EXPECT_DOUBLE_EQ(*turn.NewAmplitude, 180);
  // The extremes restart at +-50 and not at 0, which keeps a very quiet page from shrinking the
  // axis to almost nothing.
  EXPECT_EQ(sweep.MinV, -50);
  EXPECT_EQ(sweep.MaxV, 50);
  // Without the automatic scale the axis stays.
  EXPECT_FALSE(sweep.Turn(SecondsToDays(10), false, 800).NewAmplitude);
}

// The threshold is mean x (1 + 0.03 x level): 800 x 1.015 = 812. The limits are half and one and a
// half times that, with RRMin not below 300 (500 / 2 = 250 is raised) and RRMax not above 1700
// (1800 is cut).
TEST(Threshold, FromTheTrimmedMeanAndTheLevel) {
  const struct {
    float mean, level;
    int threshold, rrMin, rrMax;
  } cases[] = {
      {800, 0.5f, 812, 406, 1218},
      {500 / 1.0075f, 0.25f, 500, 300, 750},
      {1200, 0, 1200, 600, 1700},
      {0, 0.5f, 0, 300, 0},
  };
  for (const auto& c : cases) {
    // Forty equal values keep their mean after trimming; a mean of 0 stands for an empty list.
    std::vector<float> sdrr(c.mean > 0 ? 40 : 0, c.mean);
    const TThreshold t = ComputeThreshold(sdrr, c.level);
    EXPECT_EQ(std::lround(t.ThresholdRR), c.threshold) << c.mean;
    EXPECT_EQ(std::lround(t.RRMin), c.rrMin) << c.mean;
    EXPECT_EQ(std::lround(t.RRMax), c.rrMax) << c.mean;
  }
}

TEST(TimeAxis, LabelsAndSteps) {
  EXPECT_EQ(FormatTimeLabel(0), QStringLiteral("00:00.000"));
  EXPECT_EQ(FormatTimeLabel(SecondsToDays(65.25)), QStringLiteral("01:05.250"));
  // Rounded to the millisecond; 100 minutes are not turned into hours.
  EXPECT_EQ(FormatTimeLabel(SecondsToDays(6000.0015)), QStringLiteral("100:00.002"));
  EXPECT_EQ(FormatTimeLabel(SecondsToDays(-1.5)), QStringLiteral("-00:01.500"));
  EXPECT_DOUBLE_EQ(TimeTickStepDays(SecondsToDays(5), 5), SecondsToDays(1));
  // 30 s over 5 steps is 6 s, which is raised to the rounder 10 s.
  EXPECT_DOUBLE_EQ(TimeTickStepDays(SecondsToDays(30), 5), SecondsToDays(10));
  EXPECT_DOUBLE_EQ(TimeTickStepDays(SecondsToDays(1), 5), SecondsToDays(0.2));
  EXPECT_DOUBLE_EQ(TimeTickStepDays(SecondsToDays(600), 5), SecondsToDays(120));
}

}  // namespace
}  // namespace velmora
