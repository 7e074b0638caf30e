/*
 * Measures how strongly, and with what phase, the heart rate follows paced breathing, and picks
 * the step with the best response. For a step that passes UsableStep, AssessResonance cuts out the
 * intervals with IntervalsIn and gives them to the Welch spectrum, MeanAmplitude and PhaseDegrees.
 * MeanCoherence works from the full beat times instead, since its meter takes those. A measure
 * that cannot be formed stays empty without stopping the others. RecommendResonanceRow compares
 * the rows with one another, so it runs once they are all filled.
 */
#include "analysis/resonance.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "analysis/breathing_pacer.h"
#include "analysis/coherence.h"
#include "analysis/standard_indices.h"

namespace velmora {

namespace {

// Heart rate and pacer volume are both sampled at this rate, so index k means the same moment in
// both series.
constexpr double kHeartRateHz = 4.0;

// An interval stands at its middle: its length tells the heart's pace over all of it, and
// placing it at its ending beat would delay the rhythm by half a beat against the pacer.
struct TBeatRate {
  double Time;      // s, the middle of the interval
  double Interval;  // ms
};

// Beats at 10.0 and 10.8 s give an interval of 800 ms standing at 10.4 s. Ascending beat times
// yield ascending middles, which the forward scan in MeanAmplitude and the binary search in
// HeartRateAt depend on.
std::vector<TBeatRate> IntervalsIn(std::span<const double> beatTimes,
                                   std::span<const bool> excluded, double from, double to) {
  std::vector<TBeatRate> out;
  for (std::size_t i = 0; i + 1 < beatTimes.size(); ++i) {
    // The flag at i belongs to the interval starting at beat i; a list that is empty or too short
    // excludes nothing beyond its end.
    if (i < excluded.size() && excluded[i])
      continue;
    const double middle = (beatTimes[i] + beatTimes[i + 1]) / 2.0;
    const double interval = (beatTimes[i + 1] - beatTimes[i]) * 1000.0;
    // Requiring a positive length drops repeated beat times, which would otherwise lead to a
    // division by zero when the rate is formed.
    if (middle >= from && middle <= to && interval > 0.0)
      out.push_back({middle, interval});
  }
  return out;
}

std::optional<double> MeanAmplitude(std::span<const TBeatRate> beats, const TBreathingStep& step) {
  const double period = 60.0 / step.Rate;
  double sum = 0.0;
  int cycles = 0;
  auto beat = beats.begin();
  // The small tolerance keeps a last whole cycle that accumulated rounding pushes just past End:
  // 60 s at 7 breaths per minute should give seven cycles. A trailing partial cycle is ignored.
  for (double start = step.Start; start + period <= step.End + 1e-9; start += period) {
    double low = 0.0, high = 0.0;
    int count = 0;
    // The iterator is not reset between cycles, so one pass serves the whole step. An interval
    // standing exactly on a cycle boundary counts for the later cycle.
    for (; beat != beats.end() && beat->Time < start + period; ++beat) {
      if (beat->Time < start)
        continue;
      const double rate = 60000.0 / beat->Interval;
      low = count == 0 ? rate : std::min(low, rate);
      high = count == 0 ? rate : std::max(high, rate);
      ++count;
    }
    // A single interval has no swing; counting it as 0 would pull the mean down.
    if (count >= 2) {
      sum += high - low;
      ++cycles;
    }
  }
  if (cycles == 0)
    return std::nullopt;
  return sum / cycles;
}

// Heart rate linear between the beats, holding the end values.
double HeartRateAt(std::span<const TBeatRate> beats, double time) {
  // Needs at least one interval, which PhaseDegrees checks before calling. These two exits also
  // ensure that the search below finds a neighbour on both sides.
  if (time <= beats.front().Time)
    return 60000.0 / beats.front().Interval;
  if (time >= beats.back().Time)
    return 60000.0 / beats.back().Interval;
  const auto after = std::upper_bound(beats.begin(), beats.end(), time,
                                      [](double t, const TBeatRate& b) { return t < b.Time; });
  const auto before = after - 1;
  const double a = 60000.0 / before->Interval;
  const double b = 60000.0 / after->Interval;
  const double span = after->Time - before->Time;
  // With 60 bpm at 10 s and 80 bpm at 11 s, a time of 10.25 s gives 65. The rate is interpolated,
  // not the interval length.
  return span > 0.0 ? a + (b - a) * (time - before->Time) / span : b;
}

std::optional<double> PhaseDegrees(std::span<const TBeatRate> beats, const TBreathingStep& step) {
  // Both ends of the step are sampled, hence the + 1: 60 s give 241 samples. The minimum of 8
  // corresponds to a step of 1.75 s.
  const int samples = static_cast<int>(std::floor((step.End - step.Start) * kHeartRateHz)) + 1;
  if (beats.size() < 2 || samples < 8)
    return std::nullopt;
  std::vector<double> heart(samples), pacer(samples);
  double heartMean = 0.0, pacerMean = 0.0;
  for (int k = 0; k < samples; ++k) {
    const double offset = k / kHeartRateHz;
    heart[k] = HeartRateAt(beats, step.Start + offset);
    pacer[k] = PacerVolume(offset * step.Rate / 60.0, step.InhaleShare);
    heartMean += heart[k];
    pacerMean += pacer[k];
  }
  heartMean /= samples;
  pacerMean /= samples;
  const double frequency = step.Rate / 60.0;
  std::complex<double> heartSum, pacerSum;
  for (int k = 0; k < samples; ++k) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / (samples - 1));
    // Multiplying by this turning factor and summing evaluates the Fourier transform at the pacer
    // frequency alone, which need not fall on a line of a discrete spectrum.
    const std::complex<double> turn =
        std::polar(1.0, -2.0 * std::numbers::pi * frequency * k / kHeartRateHz);
    heartSum += (heart[k] - heartMean) * window * turn;
    pacerSum += (pacer[k] - pacerMean) * window * turn;
  }
  // The conjugate subtracts the pacer's angle from the heart's, so the phase does not depend on
  // where the pacer cycle starts. At 6 breaths per minute a heart rate leading by 1 s gives about
  // 36 degrees.
  const std::complex<double> cross = heartSum * std::conj(pacerSum);
  // A zero product has no meaningful angle, for instance when the heart rate is constant and its
  // mean-free series vanishes.
  if (std::abs(cross) == 0.0)
    return std::nullopt;
  double degrees = std::arg(cross) * 180.0 / std::numbers::pi;
  if (degrees <= -180.0)
    degrees += 360.0;
  return degrees;
}

std::optional<double> MeanCoherence(TCoherenceMeter& meter, std::span<const double> beatTimes,
                                    std::span<const bool> excluded, const TBreathingStep& step) {
  double sum = 0.0;
  int count = 0;
  // With windows of 64 s every 5 s, a step of 120 s has ends at 64, 69 ... 119 s, twelve in all. A
  // step shorter than one window yields no value, and windows without a point are left out of the
  // mean.
  for (double end = step.Start + kCoherenceWindowS; end <= step.End + 1e-9;
       end += kCoherenceStepS) {
    if (auto point = meter.At(beatTimes, excluded, end)) {
      sum += point->Ratio;
      ++count;
    }
  }
  if (count == 0)
    return std::nullopt;
  return sum / count;
}

// Guards the arithmetic of the measures: a negative or infinite rate would keep the cycle loop in
// MeanAmplitude from ending, and the limit of one day bounds the sample count in PhaseDegrees.
bool UsableStep(const TBreathingStep& step) {
  return std::isfinite(step.Start) && std::isfinite(step.End) && step.End > step.Start &&
         std::isfinite(step.Rate) && step.Rate > 0.0 && std::isfinite(step.InhaleShare) &&
         step.InhaleShare > 0.0 && step.InhaleShare < 1.0 && step.End - step.Start <= 24 * 3600.0;
}

}  // namespace

TResonanceResult AssessResonance(std::span<const double> beatTimes, std::span<const bool> excluded,
                                 std::span<const TBreathingStep> steps) {
  TResonanceResult result;
  TCoherenceMeter meter;
  for (const TBreathingStep& step : steps) {
    TResonanceRow row;
    row.Step = step;
    if (UsableStep(step)) {
      const std::vector<TBeatRate> beats = IntervalsIn(beatTimes, excluded, step.Start, step.End);
      row.Intervals = static_cast<int>(beats.size());
      std::vector<double> rr;
      rr.reserve(beats.size());
      for (const TBeatRate& beat : beats)
        rr.push_back(beat.Interval);
      const TStandardIndices standard = CalcStandardIndices(rr);
      row.LFPower = standard.Welch.LF;
      row.PeakHz = standard.Welch.LFPeak;
      if (row.PeakHz) {
        const auto& f = standard.WelchSpectrum.Frequency;
        // The density is found by exact equality with the peak frequency; if no entry matches, it
        // stays empty.
        const auto at = std::find(f.begin(), f.end(), *row.PeakHz);
        if (at != f.end())
          row.PeakDensity = standard.WelchSpectrum.Density[at - f.begin()];
      }
      row.Amplitude = MeanAmplitude(beats, step);
      row.PhaseDeg = PhaseDegrees(beats, step);
      row.Coherence = MeanCoherence(meter, beatTimes, excluded, step);
    }
    // Unusable steps get a row too, so an index into Rows, Recommended included, is also the index
    // of the step.
    result.Rows.push_back(row);
  }
  result.Recommended = RecommendResonanceRow(result.Rows);
  return result;
}

std::optional<std::size_t> RecommendResonanceRow(std::span<const TResonanceRow> rows) {
  std::vector<std::size_t> usable;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Amplitude && rows[i].LFPower)
      usable.push_back(i);
  if (usable.empty())
    return std::nullopt;
  // Rank 0 for the largest; equal values share the better rank.
  const auto rank = [&](std::size_t i, auto value) {
    // Amplitudes 8, 12, 12 get ranks 2, 0, 0. If the LF powers are 900, 700, 1100, with ranks 1,
    // 2, 0, the sums are 3, 2, 0 and the third row wins.
    int better = 0;
    for (std::size_t j : usable)
      if (value(rows[j]) > value(rows[i]))
        ++better;
    return better;
  };
  const auto amplitude = [](const TResonanceRow& r) { return *r.Amplitude; };
  const auto power = [](const TResonanceRow& r) { return *r.LFPower; };
  const auto distance = [](const TResonanceRow& r) {
    // A row without an LF peak gets a huge distance and so loses a tie against one that has a
    // peak.
    return r.PeakHz ? std::abs(*r.PeakHz - r.Step.Rate / 60.0) : 1e300;
  };
  std::size_t best = usable.front();
  int bestScore = rank(best, amplitude) + rank(best, power);
  for (std::size_t i : usable) {
    const int score = rank(i, amplitude) + rank(i, power);
    // Both comparisons are strict, so the earlier row stays when score and distance are equal.
    if (score < bestScore || (score == bestScore && distance(rows[i]) < distance(rows[best]))) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace velmora
