// The threshold R-wave detector on hand-made sample sequences: one sample every
// 2 ms, R waves as narrow spikes (5 samples up, 5 down) on a flat baseline.

#include "acquisition/pulse_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace velmora {
namespace {

constexpr float kStepMs = 2;

// A flat baseline with a spike of `height` peaking at each index of `peaks`.
std::vector<float> Spikes(int length, std::vector<int> peaks, float height = 1000,
                          float baseline = 0) {
  std::vector<float> v(length, baseline);
  for (int p : peaks) {
    for (int k = -5; k <= 5; ++k) {
      if (p + k >= 0 && p + k < length) {
        v[p + k] = baseline + height * (5 - std::abs(k)) / 5;
      }
    }
  }
  return v;
}

struct Report {
  int sample;
  float pulseTime, pulseValue, ecgValue;
};

std::vector<Report> Feed(TPulseFinder& finder, const std::vector<float>& values) {
  std::vector<Report> reports;
  for (size_t i = 0; i < values.size(); ++i) {
    const bool found = finder.Put(values[i], i * kStepMs);
    EXPECT_EQ(found, finder.CanRecord);
    if (found) {
      reports.push_back(
          {static_cast<int>(i), finder.PulseTime, finder.PulseValue, finder.ECGValue});
    } else {
      EXPECT_EQ(finder.ECGValue, -1) << "sample " << i;
    }
  }
  return reports;
}

TEST(PulseFinder, WindowIsRoundedSampleRateTimesLength) {
  struct Case {
    float rate, length;
    int window;
  } cases[] = {{500, 0.08f, 40}, {5, 0.5f, 2}, {7, 0.5f, 4}, {1000, 0.08f, 80}, {500, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(TPulseFinder(c.rate, c.length).WindowLength(), c.window)
        << c.rate << " x " << c.length;
  }
  const TPulseFinder fresh(500, 0.08f);
  EXPECT_EQ(fresh.ECGThreshold, 50);
  EXPECT_EQ(fresh.ECGSkipTime, 400);
  EXPECT_EQ(fresh.ECGValue, -1);
}

// Whether a fall triggers depends only on the value 20 samples back minus the newest.
TEST(PulseFinder, OnlyAFallBeyondTheThresholdTriggers) {
  struct Case {
    const char* what;
    float perStep;  // change per sample over 20 samples after a flat start
    bool triggers;
  } cases[] = {
      {"rise of 1000", +50, false},
      {"fall of exactly 50", -2.5f, false},
      {"fall of 50.5", -2.525f, true},
      {"fall of 400", -20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPulseFinder finder(500, 0.08f);
    std::vector<float> v(100, 1000);
    for (int k = 1; k <= 20; ++k)
      v.push_back(1000 + c.perStep * k);
    v.back() = 1000 + c.perStep * 20;  // exact end value
    v.resize(v.size() + 30, v.back());
    for (size_t i = 0; i < v.size(); ++i)
      finder.Put(v[i], i * kStepMs);
    EXPECT_EQ(finder.IsFound(), c.triggers);
  }
}

// The first detection after Reset reports nothing and takes the preset PulseTime
// as its reference; as the dead time also runs from that stale PulseTime, the
// same R wave is found again at once and reported as the first interval.
TEST(PulseFinder, FirstDetectionOnlySetsTheReference) {
  struct Case {
    float presetPulseTime;  // what the owner set after Reset (the review uses -ECGSkipTime)
    float expectedFirstInterval;
  } cases[] = {{0, 400}, {-400, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presetPulseTime);
    TPulseFinder finder(500, 0.08f);
    finder.PulseTime = c.presetPulseTime;
    // R waves at 400 ms, 1200 ms and 2000 ms.
    const auto reports = Feed(finder, Spikes(1100, {200, 600, 1000}));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].sample, 218);  // first seen at 216, when the fall reaches 20 back
    EXPECT_EQ(reports[0].pulseTime, 400);
    EXPECT_EQ(reports[0].pulseValue, c.expectedFirstInterval);
    EXPECT_EQ(reports[0].ecgValue, 1000);
    EXPECT_EQ(reports[1].sample, 616);
    EXPECT_EQ(reports[1].pulseTime, 1200);
    EXPECT_EQ(reports[1].pulseValue, 800);
    EXPECT_EQ(reports[2].pulseValue, 800);
  }
}

TEST(PulseFinder, DeadTimeRunsFromTheReportedRWave) {
  using Beats = std::vector<std::pair<float, float>>;  // (R time, interval)
  struct Case {
    float skip;
    Beats beats;
  } cases[] = {
      {400, {{600, 600}, {1200, 600}, {1800, 600}, {2400, 600}}},
      {599, {{600, 600}, {1200, 600}, {1800, 600}, {2400, 600}}},
      // Waves 600 ms after a beat fall into the dead time.
      {700, {{1200, 1200}, {2400, 1200}}},
  };
  const auto signal = Spikes(1300, {300, 600, 900, 1200});  // every 600 ms from 600 ms
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    TPulseFinder finder(500, 0.08f);
    finder.ECGSkipTime = c.skip;
    Beats beats;
    for (const Report& r : Feed(finder, signal))
      beats.push_back({r.pulseTime, r.pulseValue});
    EXPECT_EQ(beats, c.beats);
  }
}

// A dead time shorter than the fall of the wave lets the same R wave be found
// again: intervals of 0, which the owner ignores.
TEST(PulseFinder, ShortDeadTimeFindsTheSameWaveAgain) {
  TPulseFinder finder(500, 0.08f);
  finder.ECGSkipTime = 10;
  int zeros = 0;
  for (const Report& r : Feed(finder, Spikes(1300, {300, 600, 900, 1200}))) {
    EXPECT_EQ(std::fmod(r.pulseTime, 600.0f), 0) << r.pulseTime;
    if (r.pulseValue == 0) {
      ++zeros;
    } else {
      EXPECT_EQ(r.pulseValue, 600) << r.pulseTime;
    }
  }
  EXPECT_GE(zeros, 4);
}

// Right after Reset the value half a window back may be a zeroed slot, so a
// negative sample looks like a fall from 0.
TEST(PulseFinder, ZeroedRingAfterResetCountsAsAnOlderValue) {
  struct Case {
    float level;
    bool triggers;
  } cases[] = {{-40, false}, {-50, false}, {-60, true}, {60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TPulseFinder finder(500, 0.08f);
    Feed(finder, Spikes(500, {100, 300}, 800, 200));  // some history, then Reset
    finder.Reset();
    EXPECT_FALSE(finder.Put(c.level, 0));  // the first detection is never reported
    EXPECT_EQ(finder.IsFound(), c.triggers);
  }
}

TEST(PulseFinder, ResetForgetsThePreviousBeat) {
  TPulseFinder finder(500, 0.08f);
  const auto signal = Spikes(700, {200, 600});
  const auto before = Feed(finder, signal);
  ASSERT_EQ(before.size(), 2u);
  finder.Reset();
  EXPECT_EQ(finder.PulseTime, 0);
  EXPECT_EQ(finder.PulseValue, 0);
  EXPECT_EQ(finder.ECGValue, -1);
  EXPECT_FALSE(finder.IsFound());
  // The same recording again gives the same beats: intervals measured from 0,
  // not from the last beat before Reset.
  const auto after = Feed(finder, signal);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].pulseTime, before[i].pulseTime);
    EXPECT_EQ(after[i].pulseValue, before[i].pulseValue);
  }
  EXPECT_EQ(after[0].pulseValue, 400);
}

TEST(PulseFinder, SettingsTakeEffectAtTheNextSample) {
  TPulseFinder finder(500, 0.08f);
  const auto v = Spikes(1300, {200, 600, 1000}, 300);
  std::vector<float> found;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i == 800)
      finder.ECGThreshold = 500;  // above the spikes from here on
    if (finder.Put(v[i], i * kStepMs))
      found.push_back(finder.PulseTime);
  }
  EXPECT_EQ(found, (std::vector<float>{400, 1200}));
}

}  // namespace
}  // namespace velmora
