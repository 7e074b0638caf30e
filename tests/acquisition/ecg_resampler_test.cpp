// The strap's ECG resampled to 500 samples/s, checked with a known signal: a sum of sines
// (1.3, 11 and 31 Hz, all inside the strap's band) sampled at the strap's true rate, framed
// 73 samples a frame with the time stamp of each frame's last sample, must come out as the
// same sum evaluated at 500 samples/s from the first sample's time, within 1 % of its
// amplitude; also while the rate drifts, and across a lost frame (bridged, so the signal
// after it is in phase again).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "acquisition/ecg_resampler.h"

namespace velmora {
namespace {

constexpr double kOut = 500;
constexpr int kFrame = 73;
constexpr double kAmplitude = 1200;

double Known(double t) {
  const double w = 2 * std::numbers::pi;
  return 800 * std::sin(w * 1.3 * t) + 300 * std::sin(w * 11 * t + 0.4) +
         100 * std::sin(w * 31 * t);
}

struct TFeed {
  std::vector<float> Out;
  double FirstTime = 0;
  double LastTime = 0;
  std::vector<int> Lost;  // per frame
};

// `rateOf(frame)`: the strap's true rate while it sampled that frame.
template <class Rate>
TFeed Feed(int frames, Rate rateOf, int dropFrame = -1) {
  TEcgResampler resampler(kOut);
  TFeed feed;
  double t = 8.5e8;  // the strap's clock counts from 2000
  feed.FirstTime = t;
  for (int f = 0; f < frames; ++f) {
    const double period = 1 / rateOf(f);
    std::vector<float> samples;
    for (int i = 0; i < kFrame; ++i) {
      samples.push_back(static_cast<float>(Known(t - feed.FirstTime)));
      feed.LastTime = t;
      t += period;
    }
    if (f != dropFrame) {
      feed.Lost.push_back(resampler.Put(samples, feed.LastTime, feed.Out));
    }
  }
  return feed;
}

double MaxError(const TFeed& feed, double from, double to) {
  double worst = 0;
  for (size_t k = 0; k < feed.Out.size(); ++k) {
    const double t = k / kOut;
    if (t >= from && t <= to) {
      worst = std::max(worst, std::abs(feed.Out[k] - Known(t)));
    }
  }
  return worst;
}

TEST(EcgResampler, GivesTheKnownSignalAt500PerSecond) {
  const struct {
    const char* Name;
    double (*Rate)(int);
  } cases[] = {
      {"nominal", [](int) { return 130.0; }},
      {"2 % slow", [](int) { return 127.4; }},
      {"2 % fast", [](int) { return 132.6; }},
      // A strap's crystal drifts with its warmth over minutes; here 0.3 Hz in 45 s.
      {"drifting", [](int f) { return 128.0 + 0.004 * f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TFeed feed = Feed(80, c.Rate);
    const double span = feed.LastTime - feed.FirstTime;
    // What is out covers the time stamps, less what the converter still holds.
    EXPECT_LE(feed.Out.size(), span * kOut + 2);
    EXPECT_GE(feed.Out.size(), span * kOut - 300);
    EXPECT_LT(MaxError(feed, 0.5, span - 0.5), 0.01 * kAmplitude);
    EXPECT_EQ(std::count(feed.Lost.begin(), feed.Lost.end(), 0), 80);
  }
}

TEST(EcgResampler, BridgesALostFrameAndKeepsThePhase) {
  const TFeed feed = Feed(
      80, [](int) { return 131.0; }, 40);
  ASSERT_EQ(feed.Lost.size(), 79u);
  EXPECT_EQ(feed.Lost[40], 1);
  const double span = feed.LastTime - feed.FirstTime;
  EXPECT_GE(feed.Out.size(), span * kOut - 300);
  const double gapStart = 40 * kFrame / 131.0;
  const double gapEnd = 41 * kFrame / 131.0;
  EXPECT_LT(MaxError(feed, 0.5, gapStart - 0.2), 0.01 * kAmplitude);
  EXPECT_LT(MaxError(feed, gapEnd + 0.2, span - 0.5), 0.01 * kAmplitude);
}

TEST(EcgResampler, RestartsWhenTheClockGoesBack) {
  TEcgResampler resampler(kOut);
  std::vector<float> out;
  const std::vector<float> frame(kFrame, 100.0f);
  double t = 1000;
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(resampler.Put(frame, t += kFrame / 130.0, out), 0);
  }
  const size_t before = out.size();
  EXPECT_EQ(resampler.Put(frame, 10, out), 0);  // the strap was reset
  EXPECT_EQ(resampler.Put(frame, 10 + kFrame / 130.0, out), 0);
  EXPECT_FALSE(resampler.Failed());
  EXPECT_GE(out.size(), before);
  for (float v : out) {
    EXPECT_TRUE(std::isfinite(v));
  }
}

}  // namespace
}  // namespace velmora
