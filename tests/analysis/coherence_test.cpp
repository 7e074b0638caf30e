// The coherence ratio against the formula worked out here with a plain DFT, the three
// levels and a session's summary; the breathing pacer's shape and its changes mid-breath;
// the resonance table on synthetic paced breathing.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/breathing_pacer.h"
#include "analysis/coherence.h"
#include "analysis/resonance.h"

namespace velmora {
namespace {

constexpr double kPi = std::numbers::pi;

// Beats of a heart whose interval (ms) at each beat is Interval(time of that beat).
std::vector<double> Beats(double seconds, const std::function<double(double)>& interval) {
  std::vector<double> beats{0.4};
  // The last beat falls at or just after the requested length. Interval has to stay positive,
  // otherwise the time would not advance and the loop would not end.
  while (beats.back() < seconds)
    beats.push_back(beats.back() + interval(beats.back()) / 1000.0);
  return beats;
}

// Beats whose every interval (ms) is Interval at its own middle, so that no lag is built in.
std::vector<double> CentredBeats(double seconds, const std::function<double(double)>& interval) {
  std::vector<double> beats{0.4};
  while (beats.back() < seconds) {
    double length = interval(beats.back()) / 1000.0;
    // The length depends on the interval at its middle, and the middle depends on the length, so
    // the estimate is refined five times. Using the interval at the first beat would leave a lag
    // of half an interval: about 0.45 s at 66 bpm, or 16 degrees of a 10-s breath, more than the
    // 10 degrees the phase test allows.
    for (int i = 0; i < 5; ++i)
      length = interval(beats.back() + length / 2.0) / 1000.0;
    beats.push_back(beats.back() + length);
  }
  return beats;
}

// The ratio straight from its definition: linear interval series, 128 samples at 2 Hz
// ending at End, mean out, symmetric Hann, 1024-point DFT summed by hand.
double ReferenceRatio(const std::vector<double>& beats, const std::vector<bool>& excluded,
                      double end) {
  // Times and lengths of the kept intervals. At least one interval must remain, because the ends
  // of v are read below without a check.
  std::vector<double> t, v;
  for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
    // Flag i belongs to the interval from beat i to beat i + 1. The list may be shorter than the
    // beats or empty; intervals beyond its end are kept.
    if (i < excluded.size() && excluded[i])
      continue;
    // An interval is placed at the beat that closes it, not at its start or middle.
    t.push_back(beats[i + 1]);
    v.push_back((beats[i + 1] - beats[i]) * 1000.0);
  }
  std::vector<double> x(128);
  double mean = 0.0;
  for (int k = 0; k < 128; ++k) {
    // Sample 0 lies 63.5 s before end and sample 127 exactly at end.
    const double time = end - 63.5 + k * 0.5;
    std::size_t j = 0;
    while (j < t.size() && t[j] < time)
      ++j;
    // Outside the known intervals the nearest value is held; between two of them the line through
    // both is used. The divisor there is positive as long as the beat times increase.
    if (j == 0)
      x[k] = v.front();
    else if (j == t.size())
      x[k] = v.back();
    else
      x[k] = v[j - 1] + (v[j] - v[j - 1]) * (time - t[j - 1]) / (t[j] - t[j - 1]);
    mean += x[k] / 128.0;
  }
  std::vector<double> power(513);
  for (int j = 0; j <= 512; ++j) {
    std::complex<double> sum;
    for (int k = 0; k < 128; ++k) {
      // Dividing by 127 instead of 128 makes the window symmetric, with zeros at both the first
      // and the last sample.
      const double hann = 0.5 - 0.5 * std::cos(2.0 * kPi * k / 127.0);
      sum += (x[k] - mean) * hann * std::polar(1.0, -2.0 * kPi * j * k / 1024.0);
    }
    power[j] = std::norm(sum);
  }
  int peak = 21;  // 0.04 Hz is line 20.48
  for (int j = 22; j <= 133; ++j)
    if (power[j] > power[peak])
      peak = j;
  double peakPower = 0.0, total = 0.0;
  for (int j = 1; j <= 512; ++j) {
    total += power[j];
    // 0.015 Hz is 7.68 lines, so the peak takes in 7 lines on each side, 15 in all.
    if (std::abs(j - peak) * 2.0 / 1024.0 <= 0.015)
      peakPower += power[j];
  }
  // The peak is set against the rest, not the whole: three quarters of the power in the peak gives
  // a ratio of 3, not 0.75.
  return peakPower / (total - peakPower);
}

TEST(Coherence, RatioFollowsTheDefinition) {
  std::mt19937 random(7);
  // The lambdas below draw from one shared generator at each beat, so adding or reordering cases
  // changes the noise of those that follow.
  std::normal_distribution<double> small(0.0, 3.0), wide(0.0, 60.0);
  struct TCase {
    const char* Name;
    std::function<double(double)> Interval;
    TCoherenceLevel Level;
    double PeakHz;  // 0: not checked
  };
  const std::vector<TCase> cases = {
      {"0.1 Hz breathing",
       [&](double t) { return 1000.0 + 80.0 * std::sin(2 * kPi * 0.1 * t) + small(random); },
       TCoherenceLevel::High, 0.1},
      {"0.25 Hz breathing",
       [&](double t) { return 900.0 + 60.0 * std::sin(2 * kPi * 0.25 * t) + small(random); },
       TCoherenceLevel::High, 0.25},
      {"white noise", [&](double) { return 900.0 + wide(random); }, TCoherenceLevel::Low, 0.0},
      {"above the band",
       [&](double t) { return 900.0 + 60.0 * std::sin(2 * kPi * 0.35 * t) + small(random); },
       TCoherenceLevel::Low, 0.0},
  };
  TCoherenceMeter meter;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<double> beats = Beats(200.0, c.Interval);
    // Each window needs 64 s behind it and the first beat is at 0.4 s, so 70 is near the earliest
    // possible end; 190 still lies inside the 200-s recording.
    for (double end : {70.0, 135.0, 190.0}) {
      const auto point = meter.At(beats, {}, end);
      ASSERT_TRUE(point);
      const double reference = ReferenceRatio(beats, {}, end);
      EXPECT_NEAR(point->Ratio, reference, 1e-9 * reference);
      EXPECT_EQ(CoherenceLevel(point->Ratio, {}), c.Level) << point->Ratio;
      if (c.PeakHz > 0.0) {
        EXPECT_NEAR(point->PeakHz, c.PeakHz, 0.002);
      }
    }
  }
}

TEST(Coherence, WindowsWithoutAValue) {
  TCoherenceMeter meter;
  const std::vector<double> flat = Beats(120.0, [](double) { return 800.0; });
  EXPECT_FALSE(meter.At(flat, {}, 100.0)) << "a constant rhythm has no spectrum";
  const std::vector<double> beats =
      Beats(120.0, [](double t) { return 900.0 + 50.0 * std::sin(2 * kPi * 0.1 * t); });
  EXPECT_FALSE(meter.At(beats, {}, 60.0)) << "less than 64 s recorded";
  // The first beat is at 0.4 s, so this is the earliest end with a full 64 s recorded.
  EXPECT_TRUE(meter.At(beats, {}, 64.4));
  EXPECT_FALSE(meter.At({}, {}, 100.0));
  EXPECT_FALSE(meter.At(beats, {}, 400.0)) << "no beats in the last 64 s";
  // Ordering comparisons with NaN are false, so a range check written as a rejection would let
  // this time through.
  EXPECT_FALSE(meter.At(beats, {}, std::nan("")));
  // The curve: every 5 s from the first full window to the last beat.
  const auto curve = meter.Curve(beats, {});
  ASSERT_FALSE(curve.empty());
  // 65 is the first multiple of 5 after 64.4, and the last beat comes at or after 120 but before
  // 125, which gives (120 - 65) / 5 + 1 = 12 points.
  EXPECT_DOUBLE_EQ(curve.front().Time, 65.0);
  EXPECT_DOUBLE_EQ(curve.back().Time, 120.0);
  EXPECT_EQ(curve.size(), 12u);
}

TEST(Coherence, ExcludedIntervalsAreLeftOut) {
  std::vector<double> beats =
      Beats(150.0, [](double t) { return 950.0 + 70.0 * std::sin(2 * kPi * 0.1 * t); });
  // A missed beat at 100 s: one interval of double length, excluded.
  std::size_t at = 0;
  while (beats[at] < 100.0)
    ++at;
  std::vector<double> missed = beats;
  // Removing beat number at joins the intervals at - 1 and at into one, which keeps the index at -
  // 1; that is the one to flag.
  missed.erase(missed.begin() + static_cast<long>(at));
  std::vector<bool> excluded(missed.size(), false);
  excluded[at - 1] = true;
  // std::vector<bool> packs its elements and offers no array of bool, so the meter gets the flags
  // from a plain array. The trailing parentheses set every element to false.
  const std::unique_ptr<bool[]> flags(new bool[missed.size()]());
  flags[at - 1] = true;
  TCoherenceMeter meter;
  // This window reaches back to 76.5 s, so the missed beat at 100 s lies well inside it.
  const auto kept = meter.At(missed, {flags.get(), missed.size()}, 140.0);
  const auto raw = meter.At(missed, {}, 140.0);
  ASSERT_TRUE(kept && raw);
  EXPECT_NEAR(kept->Ratio, ReferenceRatio(missed, excluded, 140.0), 1e-9 * kept->Ratio);
  EXPECT_GT(kept->Ratio, 2.0);
  EXPECT_LT(raw->Ratio, kept->Ratio) << "the long interval would smear the spectrum";
}

TEST(Coherence, SummaryCountsFiveSecondsPerPoint) {
  const std::vector<TCoherencePoint> curve = {
      {5, 0.2, 0.1}, {10, 0.5, 0.1}, {15, 1.9, 0.1}, {20, 2.0, 0.1}, {25, 7.0, 0.1}};
  // With the default limits 0.2 is low, 0.5 and 1.9 are medium, 2.0 and 7.0 are high: a ratio
  // exactly at 2.0 already counts as high.
  const TCoherenceSummary summary = SummarizeCoherence(curve, {});
  EXPECT_DOUBLE_EQ(summary.LowS, 5.0);
  EXPECT_DOUBLE_EQ(summary.MediumS, 10.0);
  EXPECT_DOUBLE_EQ(summary.HighS, 10.0);
  ASSERT_TRUE(summary.Mean);
  EXPECT_DOUBLE_EQ(*summary.Mean, 11.6 / 5.0);
  // With limits 1 and 5 the ratios 0.2 and 0.5 are low and only 7.0 is high.
  const TCoherenceSummary strict = SummarizeCoherence(curve, {1.0, 5.0});
  EXPECT_DOUBLE_EQ(strict.LowS, 10.0);
  EXPECT_DOUBLE_EQ(strict.HighS, 5.0);
  EXPECT_FALSE(SummarizeCoherence({}, {}).Mean);
}

TEST(BreathingPacer, ShapeAndPhases) {
  struct TCase {
    double Position, Share, Volume;
  };
  // Position is the fraction of the breath and Share the part spent inhaling. With a share of 0.4
  // the exhale runs from 0.4 to 1.0, so 0.7 is its middle and the volume is 0.5.
  for (const TCase& c : std::vector<TCase>{{0.0, 0.5, 0.0},
                                           {0.25, 0.5, 0.5},
                                           {0.5, 0.5, 1.0},
                                           {0.75, 0.5, 0.5},
                                           {0.4, 0.4, 1.0},
                                           {0.7, 0.4, 0.5},
                                           {1.0, 0.4, 0.0}})
    EXPECT_NEAR(PacerVolume(c.Position, c.Share), c.Volume, 1e-12) << c.Position << " " << c.Share;

  TBreathingPacer pacer({6.0, 0.4}, 10.0);  // 10-s breaths: 4 s in, 6 s out
  EXPECT_EQ(pacer.At(11.0).Phase, TBreathPhase::Inhale);
  EXPECT_NEAR(pacer.At(11.0).PhaseLeft, 3.0, 1e-9);
  EXPECT_EQ(pacer.At(15.0).Phase, TBreathPhase::Exhale);
  EXPECT_NEAR(pacer.At(15.0).PhaseLeft, 5.0, 1e-9);
  // 21 s after the start two 10-s breaths are complete, so breaths are counted from 0.
  EXPECT_EQ(pacer.At(31.0).Breath, 2);
  EXPECT_NEAR(pacer.At(5.0).Volume, 0.0, 1e-12) << "before the start it waits at empty";
}

TEST(BreathingPacer, ChangesKeepThePlaceInTheBreath) {
  TBreathingPacer pacer({6.0, 0.5}, 0.0);
  const double before = pacer.At(2.5).Volume;
  pacer.Change({4.0, 0.5}, 2.5);  // a quarter into a 10-s breath, now 15-s breaths
  EXPECT_NEAR(pacer.At(2.5).Volume, before, 1e-12);
  // At a quarter of the breath another quarter of inhale remains: 0.25 * 15 = 3.75 s at the new
  // rate, not the 2.5 s of the old one.
  EXPECT_NEAR(pacer.At(2.5 + 3.75).Volume, 1.0, 1e-12) << "the rest of the inhale at the new pace";
  // A new inhale share waits for the next breath.
  pacer.Change({4.0, 0.3}, 6.25);
  // The breath is at 0.5, the very end of the inhale. Applied at once, a share of 0.3 would put
  // this place in the exhale and the volume would jump down from 1.
  EXPECT_NEAR(pacer.At(6.25).Volume, 1.0, 1e-12);
  EXPECT_EQ(pacer.At(10.0).Phase, TBreathPhase::Exhale);
  EXPECT_EQ(pacer.At(13.75 + 4.0).Phase, TBreathPhase::Inhale) << "next breath starts at 13.75 s";
  // The inhale now lasts 4.5 s, so 5 s in is already exhale; under the old share of 0.5 it would
  // last 7.5 s and this would still be inhale.
  EXPECT_EQ(pacer.At(13.75 + 5.0).Phase, TBreathPhase::Exhale) << "and inhales 0.3 of 15 s";
  struct TCase {
    TPacerSettings In, Out;
  };
  // Rates are held between 3 and 10 and shares between 0.2 and 0.8. A NaN rate becomes 6, and 5.55
  // comes out as 5.6.
  for (const TCase& c : std::vector<TCase>{{{5.55, 0.5}, {5.6, 0.5}},
                                           {{1.0, 0.5}, {3.0, 0.5}},
                                           {{12.0, 0.95}, {10.0, 0.8}},
                                           {{std::nan(""), 0.1}, {6.0, 0.2}}}) {
    const TPacerSettings out = ClampPacerSettings(c.In);
    EXPECT_DOUBLE_EQ(out.Rate, c.Out.Rate);
    EXPECT_DOUBLE_EQ(out.InhaleShare, c.Out.InhaleShare);
  }
}

// Paced breathing at each step's rate; the heart rate swings by Swing[step] bpm peak to
// trough, delayed by Lag (fraction of a breath) behind the pacer.
std::vector<double> PacedBeats(const std::vector<TBreathingStep>& steps,
                               const std::vector<double>& swing, double lag) {
  const auto rate = [&](double t) {
    for (std::size_t s = 0; s < steps.size(); ++s)
      if (t >= steps[s].Start && t < steps[s].End) {
        // Counts breaths since the step began without reducing them to one breath, and starts at
        // -lag, so this relies on PacerVolume repeating for positions outside 0 to 1.
        const double position = (t - steps[s].Start) * steps[s].Rate / 60.0 - lag;
        // Taking 0.5 off centres the swing on 66 bpm: a swing of 16 runs from 58 to 74. Outside
        // the steps the rate stays at 66.
        return 66.0 + swing[s] * (PacerVolume(position, steps[s].InhaleShare) - 0.5);
      }
    return 66.0;
  };
  // The extra second makes the beats reach past the end of the last step.
  return CentredBeats(steps.back().End + 1.0, [&](double t) { return 60000.0 / rate(t); });
}

TEST(Resonance, PicksTheStepWhereTheRhythmSwingsMost) {
  std::vector<TBreathingStep> steps;
  double start = 0.0;
  for (double r : {6.5, 6.0, 5.5, 5.0, 4.5}) {
    steps.push_back({start, start + 120.0, r, 0.5});
    start += 150.0;  // with a rest between
  }
  // The largest swing, 16 bpm, belongs to the step at 5.5 breaths a minute, hence the expected
  // index 2.
  const std::vector<double> swing = {6.0, 9.0, 16.0, 11.0, 7.0};
  const TResonanceResult result = AssessResonance(PacedBeats(steps, swing, 0.0), {}, steps);
  ASSERT_EQ(result.Rows.size(), steps.size());
  ASSERT_TRUE(result.Recommended);
  EXPECT_EQ(*result.Recommended, 2u);
  for (std::size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE(s);
    const TResonanceRow& row = result.Rows[s];
    // The values are optional and are dereferenced below, so a missing one has to end the test
    // first.
    ASSERT_TRUE(row.Amplitude && row.PhaseDeg && row.LFPower && row.PeakHz && row.Coherence);
    EXPECT_NEAR(*row.Amplitude, swing[s], 0.15 * swing[s]);
    EXPECT_NEAR(*row.PhaseDeg, 0.0, 10.0);
    EXPECT_NEAR(*row.PeakHz, steps[s].Rate / 60.0, 0.01);
    EXPECT_GT(*row.Coherence, 2.0);
    EXPECT_GT(row.Intervals, 120);
  }
  // A heart rate a quarter breath behind the pacer lags by 90 degrees.
  const TResonanceResult late = AssessResonance(PacedBeats(steps, swing, 0.25), {}, steps);
  for (const TResonanceRow& row : late.Rows) {
    ASSERT_TRUE(row.PhaseDeg);
    // A quarter of 360 degrees; the minus sign means the heart rate follows the pacer.
    EXPECT_NEAR(*row.PhaseDeg, -90.0, 10.0);
  }
}

TEST(Resonance, StepsWithoutBeatsOrNonsense) {
  const std::vector<double> beats = Beats(100.0, [](double) { return 1000.0; });
  // In order: a step after the last beat, one that ends before it starts, a rate of zero and a
  // rate that is NaN. Each still gets a row, so row and step indices stay matched.
  const std::vector<TBreathingStep> steps = {{500.0, 620.0, 6.0, 0.5},
                                             {10.0, 5.0, 6.0, 0.5},
                                             {0.0, 90.0, 0.0, 0.5},
                                             {0.0, 90.0, std::nan(""), 0.5}};
  const TResonanceResult result = AssessResonance(beats, {}, steps);
  ASSERT_EQ(result.Rows.size(), 4u);
  for (const TResonanceRow& row : result.Rows) {
    EXPECT_FALSE(row.Amplitude);
    EXPECT_FALSE(row.PhaseDeg);
  }
  EXPECT_FALSE(result.Recommended);
  // Ties of the rank sums go to the LF peak nearest the pacer.
  std::vector<TResonanceRow> rows(2);
  rows[0].Step.Rate = 6.0;
  rows[0].Amplitude = 10.0;
  rows[0].LFPower = 100.0;
  rows[0].PeakHz = 0.09;
  rows[1].Step.Rate = 5.0;
  rows[1].Amplitude = 9.0;
  rows[1].LFPower = 200.0;
  rows[1].PeakHz = 5.0 / 60.0;
  // Row 0 leads in amplitude and row 1 in LF power, so their rank sums are equal. Row 0 peaks at
  // 0.09 Hz against a pacer at 0.1 Hz, while row 1 peaks exactly at its 5 / 60 Hz and wins.
  EXPECT_EQ(RecommendResonanceRow(rows), 1u);
}

}  // namespace
}  // namespace velmora
