// The automatic beat detector on hand-made sequences, one sample every 2 ms.
// A single-sample spike of height h on a flat line gives a detection signal
// (the squared 9-sample change) of h² twice: the first ends the falling phase,
// the second is the wave's maximum, which is over one sample later.

#include "acquisition/pulse_finder2.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

constexpr float kStepMs = 2;

struct Spike {
  int at;  // sample index
  float height;
};

std::vector<float> Spikes(int length, std::vector<Spike> spikes, float baseline = 0) {
  std::vector<float> v(length, baseline);
  for (const Spike& s : spikes)
    v[s.at] = s.height;
  return v;
}

struct Beat {
  int sample;
  float rTime, rr, rValue;
  bool operator==(const Beat&) const = default;
};

std::vector<Beat> Feed(TPulseFinder2& finder, const std::vector<float>& values) {
  std::vector<Beat> beats;
  for (size_t i = 0; i < values.size(); ++i) {
    if (finder.Put(values[i], i * kStepMs)) {
      beats.push_back({static_cast<int>(i), finder.R_Time, finder.RR_Value, finder.R_Value});
    }
  }
  return beats;
}

TEST(PulseFinder2, RingSizesFollowTheSampleRate) {
  struct Case {
    float rate;
    int delay, raw;
  } cases[] = {{500, 10, 75}, {250, 5, 38}, {1000, 20, 150}};
  for (const Case& c : cases) {
    const TPulseFinder2 finder(c.rate);
    EXPECT_EQ(finder.DelayLength(), c.delay) << c.rate;
    EXPECT_EQ(finder.RawLength(), c.raw) << c.rate;
    EXPECT_EQ(finder.Thr1, 1);
    EXPECT_EQ(finder.Min_RR_Time, 300);
    EXPECT_EQ(finder.R_Time, -1);
  }
}

TEST(PulseFinder2, FirstBeatIsMeasuredFromTimeZero) {
  struct Case {
    int at;
    bool accepted;
  } cases[] = {{100, false}, {150, false}, {151, true}, {400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    TPulseFinder2 finder(500);
    const auto beats = Feed(finder, Spikes(c.at + 50, {{c.at, 20}}));
    const float time = c.at * kStepMs;
    EXPECT_EQ(finder.R_Time, time);
    EXPECT_EQ(finder.RR_Value, time);
    EXPECT_EQ(finder.R_Value, 20);
    if (c.accepted) {
      EXPECT_EQ(beats, (std::vector<Beat>{{c.at + 10, time, time, 20}}));
      EXPECT_EQ(finder.Prev_R_Time, time);
    } else {
      EXPECT_TRUE(beats.empty());
      EXPECT_EQ(finder.Prev_R_Time, 0);
    }
  }
}

// A wave too soon after a beat is refused but still adapts the threshold.
TEST(PulseFinder2, EarlyWaveIsRefusedButFeedsTheThreshold) {
  TPulseFinder2 finder(500);
  const auto beats = Feed(finder, Spikes(600, {{200, 20}, {325, 30}, {500, 20}}));
  // 400 ms: accepted; 650 ms: 250 ms after it, refused; 1000 ms: 600 ms after the first.
  EXPECT_EQ(beats, (std::vector<Beat>{{210, 400, 400, 20}, {510, 1000, 600, 20}}));
  // Maxima 400, 900 and 400 all entered the ring.
  EXPECT_EQ(finder.Thr1, 1700.0f / 3);
}

TEST(PulseFinder2, WaveAtMostHalfTheThresholdIsIgnored) {
  struct Case {
    float thr1;
    float height;
    bool counts;
  } cases[] = {
      {800, 20, false},  // 400 is exactly half
      {799, 20, true},
      {1, 0.7f, false},  // a fresh detector: 0.49 is not above 0.5
      {1, 0.75f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thr1);
    SCOPED_TRACE(c.height);
    TPulseFinder2 finder(500);
    finder.Thr1 = c.thr1;
    finder.RR_Value = 123;
    finder.R_Value = 45;
    const auto beats = Feed(finder, Spikes(300, {{200, c.height}}));
    EXPECT_EQ(beats.size(), c.counts ? 1u : 0u);
    if (c.counts) {
      EXPECT_EQ(finder.Thr1, c.height * c.height);
      EXPECT_EQ(finder.R_Time, 400);
    } else {
      EXPECT_EQ(finder.Thr1, c.thr1);
      EXPECT_EQ(finder.R_Time, -1);
      EXPECT_EQ(finder.RR_Value, 123);
      EXPECT_EQ(finder.R_Value, 45);
    }
    EXPECT_TRUE(finder.SkipWhile_0);  // the wave ended either way
  }
}

TEST(PulseFinder2, NoRWaveWhenTheLast150MsAreAtOrBelowMinusOne) {
  struct Case {
    float spike;
    bool found;
  } cases[] = {{-2, false}, {-1, false}, {-0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spike);
    TPulseFinder2 finder(500);
    const auto beats = Feed(finder, Spikes(300, {{200, c.spike}}, -100));
    if (c.found) {
      EXPECT_EQ(beats, (std::vector<Beat>{{210, 400, 400, c.spike}}));
    } else {
      EXPECT_TRUE(beats.empty());
      EXPECT_EQ(finder.R_Time, -1);
      EXPECT_EQ(finder.R_Value, -1);
      EXPECT_EQ(finder.Prev_R_Time, 0);
    }
  }
}

// From the fourth accepted maximum on the sum holds the last three but is divided by four.
TEST(PulseFinder2, ThresholdFollowsTheRecentMaxima) {
  struct Case {
    std::vector<float> heights;
    std::vector<float> thresholds;  // Thr1 after each wave
  } cases[] = {
      {{20, 20, 20, 20}, {400, 400, 400, 300}},
      {{10, 20, 30, 40, 50}, {100, 250, 1400.0f / 3, 725, 1250}},
      // 144 is below half of 300 and leaves no trace; 169 counts.
      {{20, 20, 20, 20, 12, 13}, {400, 400, 400, 300, 300, (1200 + 169 - 400) / 4.0f}},
  };
  for (const Case& c : cases) {
    TPulseFinder2 finder(500);
    std::vector<Spike> spikes;
    for (size_t i = 0; i < c.heights.size(); ++i) {
      spikes.push_back({static_cast<int>(200 + 200 * i), c.heights[i]});
    }
    const auto signal = Spikes(static_cast<int>(200 + 200 * c.heights.size()), spikes);
    std::vector<float> thresholds;
    for (size_t i = 0; i < signal.size(); ++i) {
      finder.Put(signal[i], i * kStepMs);
      if (i >= 210 && (i - 210) % 200 == 0)
        thresholds.push_back(finder.Thr1);
    }
    EXPECT_EQ(thresholds, c.thresholds);
  }
}

TEST(PulseFinder2, ResetKeepsTheAdaptedThreshold) {
  TPulseFinder2 finder(500);
  Feed(finder, Spikes(1000, {{200, 20}, {400, 20}, {600, 20}, {800, 20}}));
  ASSERT_EQ(finder.Thr1, 300);
  finder.Reset();
  EXPECT_EQ(finder.Thr1, 300);
  EXPECT_EQ(finder.Prev_R_Time, 0);
  EXPECT_EQ(finder.R_Time, -1);
  EXPECT_TRUE(finder.SkipWhile_0);
  // 144 is not above half of the kept threshold; 169 is, measured from time 0 again.
  const auto beats = Feed(finder, Spikes(600, {{200, 12}, {400, 13}}));
  EXPECT_EQ(beats, (std::vector<Beat>{{410, 800, 800, 13}}));
}

// A threshold out of reach (as after an artefact) falls back to the largest refused wave
// once no beat has come for 2 s: waves ending at 1020 ms are refused, the one ending at
// 2020 ms restarts the threshold from the refused maxima (400, 484) and counts.
TEST(PulseFinder2, ThresholdOutOfReachRecoversAfterTwoSeconds) {
  TPulseFinder2 finder(500);
  finder.Thr1 = 10000;
  const auto beats = Feed(finder, Spikes(2100, {{500, 20}, {1000, 22}, {1500, 20}, {2000, 20}}));
  EXPECT_EQ(beats, (std::vector<Beat>{
                       {1010, 2000, 2000, 22}, {1510, 3000, 1000, 20}, {2010, 4000, 1000, 20}}));
  EXPECT_EQ(finder.RecoveredAt, 2020);
  EXPECT_EQ(finder.Thr1, (484.0f + 400 + 400) / 3);  // a fresh ring: the mean of its maxima

  // Within 2 s of the last beat nothing changes: the threshold stays out of reach.
  TPulseFinder2 recent(500);
  recent.Thr1 = 10000;
  EXPECT_TRUE(Feed(recent, Spikes(1000, {{200, 20}, {600, 20}, {950, 20}})).empty());
  EXPECT_EQ(recent.Thr1, 10000);
  recent.Reset();
  EXPECT_EQ(recent.RefusedMax, 0);
  EXPECT_EQ(recent.RecoveredAt, 0);
}

TEST(PulseFinder2, LeavesTheDiagnosticRecordAlone) {
  TPulseFinder2 finder(500);
  TPulseFinderCalcInfo2 info{1.5f, 2.5f, 3.5f};
  const auto signal = Spikes(300, {{200, 20}});
  for (size_t i = 0; i < signal.size(); ++i)
    finder.Put(signal[i], i * kStepMs, &info);
  EXPECT_EQ(info.V_Diff, 1.5f);
  EXPECT_EQ(info.V_Diff_Filtered, 2.5f);
  EXPECT_EQ(info.V_Threshold, 3.5f);
}

}  // namespace
}  // namespace velmora
