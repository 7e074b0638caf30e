// The per-sample ECG chain: filter figures after settling, scipy's chain output,
// time stamps, inversion, Reset and the choice of the reported detector.

#include "acquisition/ecg_chain.h"
#include "drivers/d2xx/synthetic_heart.h"
#include "fixture_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace velmora {
namespace {

constexpr double kRate = EcgChain::kSampleRate;

// A plain ECG: R waves (Gaussian, 1.2 mV) with a small S wave every `rrMs`,
// baseline wander and 50 Hz mains; µV at 500 samples per second.
std::vector<float> SyntheticEcg(double seconds, double rrMs, double firstR = 0.5) {
  std::vector<float> v(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = i / kRate;
    double x = 250 * std::sin(2 * std::numbers::pi * 0.3 * t) +
               80 * std::sin(2 * std::numbers::pi * 50 * t);
    for (double r = firstR; r < seconds + 1; r += rrMs / 1000) {
      const double d = t - r;
      if (std::abs(d) < 0.2) {
        x += 1200 * std::exp(-d * d / (2 * 0.008 * 0.008));
        x -= 250 * std::exp(-(d - 0.03) * (d - 0.03) / (2 * 0.008 * 0.008));
      }
    }
    v[i] = static_cast<float>(x);
  }
  return v;
}

std::vector<EcgChainSample> Feed(EcgChain& chain, const std::vector<float>& raw) {
  std::vector<EcgChainSample> out;
  out.reserve(raw.size());
  for (float x : raw)
    out.push_back(chain.Put(x));
  return out;
}

bool SameSample(const EcgChainSample& a, const EcgChainSample& b) {
  return a.time == b.time && a.ecg == b.ecg && a.beat == b.beat && a.pulseValue == b.pulseValue &&
         a.pulseTime == b.pulseTime && a.pulseEcgValue == b.pulseEcgValue;
}

TEST(EcgChain, FilteredSignalMatchesScipy) {
  const auto lines = test::ReadFixtureLines(test::IirFixture("chain.txt"));
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<double> input = lines[0].Numbers(), expected = lines[1].Numbers();
  ASSERT_EQ(input.size(), expected.size());
  EcgChain chain;
  for (size_t i = 0; i < input.size(); ++i) {
    const float y = chain.Put(static_cast<float>(input[i])).ecg;
    // Only the rounding of the result to float may differ.
    ASSERT_NEAR(y, expected[i], 2e-7 * std::max(1.0, std::abs(expected[i]))) << "sample " << i;
  }
}

// Loss in dB of a sine through the chain, measured by correlation over whole
// periods of the last 2 s of 20 s, once the high-pass has settled.
double ChainLossDb(double frequency) {
  EcgChain chain;
  const double amplitude = 1000;
  const int n = static_cast<int>(20 * kRate), from = n - static_cast<int>(2 * kRate);
  double c = 0, s = 0;
  for (int i = 0; i < n; ++i) {
    const double phase = 2 * std::numbers::pi * frequency * i / kRate;
    const double y = chain.Put(static_cast<float>(amplitude * std::sin(phase))).ecg;
    if (i >= from) {
      c += y * std::cos(phase);
      s += y * std::sin(phase);
    }
  }
  const double gain = 2 * std::hypot(c, s) / (n - from) / amplitude;
  return -20 * std::log10(gain);
}

TEST(EcgChain, AttenuatesMainsAndKeepsTheEcgBand) {
  struct Case {
    double frequency, lossDb, tolerance;
  } cases[] = {
      {50, 65, 1.5}, {60, 76, 1.5}, {35, 3, 0.25},  // "about" figures
      {1, 0, 0.1},   {2, 0, 0.1},   {5, 0, 0.1},   {10, 0, 0.1}, {15, 0, 0.1}, {20, 0, 0.1},
  };
  for (const Case& c : cases) {
    const double loss = ChainLossDb(c.frequency);
    EXPECT_NEAR(loss, c.lossDb, c.tolerance) << c.frequency << " Hz";
    RecordProperty("loss_" + std::to_string(static_cast<int>(c.frequency)) + "Hz",
                   std::to_string(loss));
  }
}

TEST(EcgChain, ConstantSettlesThenDecaysWithTheHighPassTimeConstant) {
  const double c = 1000;
  // The three filters before the high-pass pass a constant unchanged.
  IirFilter f3, f4, f1;
  ASSERT_TRUE(f3.Design(EcgChain::F3Settings()));
  ASSERT_TRUE(f4.Design(EcgChain::F4Settings()));
  ASSERT_TRUE(f1.Design(EcgChain::F1Settings()));
  double y = 0;
  for (int i = 0; i < 2000; ++i)
    y = f1.Filter(f4.Filter(f3.Filter(c)));
  EXPECT_NEAR(y, c, 1e-9 * c);

  // Through the whole chain the constant decays to c/e after about 1/(2π·0.1 Hz) s.
  // (The low-pass needs a few samples to rise, so the crossing is searched after 0.1 s.)
  EcgChain chain;
  int i = 0;
  while ((chain.Put(static_cast<float>(c)).ecg > c / std::numbers::e || i < 50) && i < 5000)
    ++i;
  const double tau = i / kRate;
  EXPECT_NEAR(tau, 1 / (2 * std::numbers::pi * 0.1), 0.05);
  RecordProperty("time_constant_s", std::to_string(tau));
}

TEST(EcgChain, TimeComesFromTheSampleCount) {
  EcgChain chain;
  for (int i = 0; i < 1500; ++i) {
    const EcgChainSample s = chain.Put(0);
    ASSERT_EQ(s.time, static_cast<float>(i / 500.0)) << i;
  }
  EXPECT_EQ(chain.GlobalCounter(), 1500);
  chain.Reset();
  EXPECT_EQ(chain.GlobalCounter(), 0);
  EXPECT_EQ(chain.Put(0).time, 0);
}

TEST(EcgChain, WithoutFilteringTheSampleIsTheRawValue) {
  EcgChain chain;
  EXPECT_TRUE(chain.IsFiltered());
  chain.SetFiltered(false);
  EXPECT_EQ(chain.Put(123.25f).ecg, 123.25f);
  chain.SetECGInvert(true);
  EXPECT_EQ(chain.Put(123.25f).ecg, -123.25f);
  chain.SetFiltered(true);
  EXPECT_NE(chain.Put(123.25f).ecg, -123.25f);
}

TEST(EcgChain, ResetStartsAfresh) {
  const auto ecg = SyntheticEcg(8, 800);
  EcgChain fresh;
  const auto expected = Feed(fresh, ecg);

  EcgChain used;
  Feed(used, SyntheticEcg(5, 650, 0.2));
  used.Reset();
  EXPECT_EQ(used.Put(0).ecg, 0.0f);  // exactly, right after Reset
  used.Reset();
  const auto again = Feed(used, ecg);
  for (size_t i = 0; i < ecg.size(); ++i) {
    ASSERT_TRUE(SameSample(again[i], expected[i])) << "sample " << i;
  }
}

TEST(EcgChain, InversionFlipsTheSignBeforeEverything) {
  const auto ecg = SyntheticEcg(6, 900);
  std::vector<float> negated;
  for (float x : ecg)
    negated.push_back(-x);
  for (bool manual : {false, true}) {
    SCOPED_TRACE(manual);
    EcgChain inverted, plain;
    inverted.SetECGInvert(true);
    inverted.SetupECG(manual, 100, 400);
    plain.SetupECG(manual, 100, 400);
    const auto a = Feed(inverted, ecg), b = Feed(plain, negated);
    for (size_t i = 0; i < ecg.size(); ++i) {
      ASSERT_TRUE(SameSample(a[i], b[i])) << "sample " << i;
    }
  }
}

TEST(EcgChain, ReportsTheChosenDetectorBothAlwaysRun) {
  const auto ecg = SyntheticEcg(30, 800);
  EcgChain automatic, manual, switching;
  manual.SetupECG(true, 100, 400);
  switching.SetupECG(false, 100, 400);
  const auto a = Feed(automatic, ecg), m = Feed(manual, ecg);
  const size_t switchAt = ecg.size() / 2;
  for (size_t i = 0; i < ecg.size(); ++i) {
    if (i == switchAt)
      switching.SetManual(true);
    const EcgChainSample s = switching.Put(ecg[i]);
    ASSERT_TRUE(SameSample(s, i < switchAt ? a[i] : m[i])) << "sample " << i;
  }

  // Both find every R wave (every 800 ms from 0.5 s), each at its peak as the
  // filters delay it (16 ms).
  for (const auto* run : {&a, &m}) {
    std::vector<float> times;
    for (const EcgChainSample& s : *run) {
      if (!s.beat) {
        EXPECT_EQ(s.pulseValue, -1);
        continue;
      }
      times.push_back(s.pulseTime);
      EXPECT_GT(s.pulseEcgValue, 800);
    }
    ASSERT_GE(times.size(), 35u);
    for (size_t k = 1; k < times.size(); ++k) {
      const double sinceFirst = times[k] - 0.5;
      const double nearest = std::round(sinceFirst / 0.8) * 0.8;
      EXPECT_NEAR(sinceFirst, nearest + 0.016, 0.004) << "beat " << k;
      EXPECT_NEAR(times[k] - times[k - 1], 0.8, 0.006) << "beat " << k;
    }
  }
}

// A cable tug (five samples at 3 mV, well inside the recorder's 6.8 mV) puts a maximum
// into the automatic detector's threshold that no R wave reaches half of again. The
// detector must come back within a few seconds, not stay silent for the rest of the
// recording; the beats away from the artefact are exactly those of the clean recording.
TEST(EcgChain, AutomaticDetectorRecoversAfterAnArtefact) {
  sim::SyntheticHeart heart;  // the heart of the shipped "device.emu": 5 minutes, 350 beats
  std::vector<float> clean(5 * 60 * EcgChain::kSampleRate);
  for (size_t n = 0; n < clean.size(); ++n)
    clean[n] = static_cast<float>(heart.EcgMicrovolts(static_cast<int64_t>(n)));
  // Halfway between two beats after the first minute.
  const size_t beat = heart.FirstBeatFrom(60);
  const double tugTime = (heart.BeatTime(beat) + heart.BeatTime(beat + 1)) / 2;
  const auto at = static_cast<size_t>(tugTime * EcgChain::kSampleRate);
  auto tugged = clean;
  for (size_t i = at; i < at + 5; ++i)
    tugged[i] = 3000;

  auto beatTimes = [](const std::vector<float>& ecg) {
    EcgChain chain;
    std::vector<float> times;
    for (const EcgChainSample& s : Feed(chain, ecg)) {
      if (s.beat)
        times.push_back(s.pulseTime);
    }
    return times;
  };
  const std::vector<float> expected = beatTimes(clean);
  const std::vector<float> found = beatTimes(tugged);
  ASSERT_GE(expected.size(), 340u);
  std::printf("artefact at %.3f s: %zu of %zu beats found\n", tugTime, found.size(),
              expected.size());
  // Lost: at most the beats within the 2 s the detector waits before it recovers.
  EXPECT_GE(found.size() + 4, expected.size()) << found.size() << " of " << expected.size();
  auto outside = [&](const std::vector<float>& times) {
    std::vector<float> kept;
    for (float t : times) {
      if (t < tugTime - 0.5 || t > tugTime + 3)
        kept.push_back(t);
    }
    return kept;
  };
  EXPECT_EQ(outside(found), outside(expected));
}

}  // namespace
}  // namespace velmora
