/*
 * Computes the coherence ratio from beat times and adds a curve up by level. At and Curve turn the
 * beats into interval points with KeptIntervals; RatioAt then resamples one window, transforms it
 * and divides the peak's power by the rest. Both use the meter's single plan, whose buffers are
 * overwritten on every transform, so one meter must not serve two threads at once. Making and
 * destroying a plan takes the shared planner mutex, while fftw_execute is thread-safe and runs
 * without it. A window without a ratio gives nullopt, and Curve leaves it out.
 */
#include "analysis/coherence.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "analysis/fourier.h"

namespace velmora {

namespace {

constexpr int kSamples = 128;
constexpr double kSampleHz = 2.0;
constexpr int kPadded = 1024;
// A real input of 1024 points has 513 distinct lines; the others mirror them.
constexpr int kLines = kPadded / 2 + 1;
constexpr double kLineHz = kSampleHz / kPadded;
constexpr double kBandLowHz = 0.04;
constexpr double kBandHighHz = 0.26;
constexpr double kPeakHalfWidthHz = 0.015;
constexpr double kSteadyMs = 1e-3;
constexpr double kCoherenceMaxSpanS = 7 * 86400.0;

struct TIntervalPoint {
  double Time;    // s, the beat ending the interval
  double Length;  // ms
};

std::vector<TIntervalPoint> KeptIntervals(std::span<const double> beatTimes,
                                          std::span<const bool> excluded) {
  std::vector<TIntervalPoint> points;
  points.reserve(beatTimes.size());
  for (std::size_t i = 0; i + 1 < beatTimes.size(); ++i) {
    // A beat without a flag counts as kept, so an empty span excludes nothing. A skipped interval
    // leaves a gap that IntervalAt bridges with a straight line.
    if (i < excluded.size() && excluded[i])
      continue;
    points.push_back({beatTimes[i + 1], (beatTimes[i + 1] - beatTimes[i]) * 1000.0});
  }
  return points;
}

// The linear interval series at Time, holding the end values outside the points.
double IntervalAt(std::span<const TIntervalPoint> points, double time) {
  // Reads front and back, so the caller must make sure there are points.
  if (time <= points.front().Time)
    return points.front().Length;
  if (time >= points.back().Time)
    return points.back().Length;
  // The two returns above leave time strictly between the end points, so after is neither begin
  // nor end and after - 1 exists.
  const auto after = std::upper_bound(points.begin(), points.end(), time,
                                      [](double t, const TIntervalPoint& p) { return t < p.Time; });
  const auto before = after - 1;
  const double span = after->Time - before->Time;
  if (span <= 0.0)
    return after->Length;
  const double share = (time - before->Time) / span;
  return before->Length + (after->Length - before->Length) * share;
}

// Lines j with lowHz <= j * kLineHz <= highHz; the small slack keeps an edge that is a
// line exactly from being lost to rounding.
int FirstLineFrom(double hz) {
  return static_cast<int>(std::ceil(hz / kLineHz - 1e-9));
}
int LastLineUpTo(double hz) {
  return static_cast<int>(std::floor(hz / kLineHz + 1e-9));
}

}  // namespace

// Owns the FFTW buffers, the plan bound to them and the window.
struct TCoherencePlan {
  double* In = nullptr;
  fftw_complex* Out = nullptr;
  fftw_plan Plan = nullptr;
  double Window[kSamples] = {};

  TCoherencePlan() {
    In = fftw_alloc_real(kPadded);
    Out = fftw_alloc_complex(kLines);
    std::lock_guard lock(FftwPlannerMutex());
    // FFTW_ESTIMATE picks a plan without timing trial transforms, so a meter is quick to make.
    Plan = fftw_plan_dft_r2c_1d(kPadded, In, Out, FFTW_ESTIMATE);
    // Dividing by kSamples - 1 makes the window symmetric, with zero weight at both the oldest and
    // the newest sample.
    for (int k = 0; k < kSamples; ++k)
      Window[k] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / (kSamples - 1));
  }
  ~TCoherencePlan() {
    {
      std::lock_guard lock(FftwPlannerMutex());
      fftw_destroy_plan(Plan);
    }
    fftw_free(In);
    fftw_free(Out);
  }
  // A copy would free the same buffers and plan twice.
  TCoherencePlan(const TCoherencePlan&) = delete;
  TCoherencePlan& operator=(const TCoherencePlan&) = delete;
};

namespace {

std::optional<TCoherencePoint> RatioAt(TCoherencePlan& plan, std::span<const TIntervalPoint> points,
                                       double firstBeat, double end) {
  if (points.empty() || !std::isfinite(end) || firstBeat > end - kCoherenceWindowS)
    return std::nullopt;
  const double windowStart = end - kCoherenceWindowS;
  const auto byTime = [](const TIntervalPoint& p, double t) { return p.Time < t; };
  // Points with windowStart < Time <= end.
  const auto from =
      std::lower_bound(points.begin(), points.end(), std::nextafter(windowStart, end), byTime);
  // nextafter turns the "less than" search into an inclusive end: with end = 100 a point at 36 is
  // left out and one at 100 is counted.
  const auto to = std::lower_bound(from, points.end(), std::nextafter(end, end + 1.0), byTime);
  if (to - from < 2)
    return std::nullopt;

  double* in = plan.In;
  double mean = 0.0;
  for (int k = 0; k < kSamples; ++k) {
    // All points take part here, not just those counted above: the samples near the window's edges
    // need a neighbour on either side.
    in[k] = IntervalAt(points, end - (kSamples - 1 - k) / kSampleHz);
    mean += in[k];
  }
  mean /= kSamples;
  double spread = 0.0;
  for (int k = 0; k < kSamples; ++k)
    spread = std::max(spread, std::abs(in[k] - mean));
  // A rhythm steady to a microsecond has no variability to share out.
  if (spread < kSteadyMs)
    return std::nullopt;
  // The mean has to go before the window is applied, or the window would spread it into the low
  // lines.
  for (int k = 0; k < kSamples; ++k)
    in[k] = (in[k] - mean) * plan.Window[k];
  // The buffer comes uninitialised from FFTW, so the padding is written here.
  std::fill(in + kSamples, in + kPadded, 0.0);
  fftw_execute(plan.Plan);

  double power[kLines];
  double total = 0.0;
  for (int j = 0; j < kLines; ++j) {
    // The power is left unscaled, as a common factor cancels out in the ratio.
    power[j] = plan.Out[j][0] * plan.Out[j][0] + plan.Out[j][1] * plan.Out[j][1];
    if (j > 0)
      total += power[j];
  }
  // The strict comparison below keeps the lowest line on a tie.
  int peak = FirstLineFrom(kBandLowHz);
  for (int j = peak + 1; j <= LastLineUpTo(kBandHighHz); ++j)
    if (power[j] > power[peak])
      peak = j;
  const int reach = LastLineUpTo(kPeakHalfWidthHz);
  double peakPower = 0.0;
  for (int j = std::max(1, peak - reach); j <= std::min(kLines - 1, peak + reach); ++j)
    peakPower += power[j];
  const double rest = total - peakPower;
  // A flat series has no spectrum; a rest of rounding noise only gives no honest ratio.
  if (!(total > 0.0) || !(rest > total * 1e-12))
    return std::nullopt;
  return TCoherencePoint{end, peakPower / rest, peak * kLineHz};
}

}  // namespace

TBeatSeries BeatSeriesOf(const TRRList& beats) {
  TBeatSeries series;
  series.Times.reserve(beats.size());
  // The extra element keeps the array from having zero length when there are no beats; the
  // parentheses clear the flags.
  series.Excluded.reset(new bool[beats.size() + 1]());
  for (std::size_t i = 0; i < beats.size(); ++i) {
    series.Times.push_back(beats[i].Rtime / 1000.0);
    series.Excluded[i] = beats[i].IsBad;
  }
  return series;
}

TCoherenceMeter::TCoherenceMeter() : plan_(std::make_unique<TCoherencePlan>()) {}

// Defined here because unique_ptr needs the complete TCoherencePlan to delete it.
TCoherenceMeter::~TCoherenceMeter() = default;

std::optional<TCoherencePoint> TCoherenceMeter::At(std::span<const double> beatTimes,
                                                   std::span<const bool> excluded, double end) {
  if (beatTimes.empty())
    return std::nullopt;
  // The first beat itself is passed on, so the 64 s of recording count from it even when its
  // interval is excluded.
  return RatioAt(*plan_, KeptIntervals(beatTimes, excluded), beatTimes.front(), end);
}

std::vector<TCoherencePoint> TCoherenceMeter::Curve(std::span<const double> beatTimes,
                                                    std::span<const bool> excluded) {
  std::vector<TCoherencePoint> curve;
  if (beatTimes.empty() || !std::isfinite(beatTimes.back()))
    return curve;
  const std::vector<TIntervalPoint> points = KeptIntervals(beatTimes, excluded);
  const double first = beatTimes.front();
  const double last = beatTimes.back();
  // A series longer than a week gets no curve, as it gets no spectra.
  if (!std::isfinite(first) || last - first > kCoherenceMaxSpanS)
    return curve;
  // The first end is the first multiple of 5 s with a full window: a first beat at 0.8 gives
  // ceil(64.8 / 5) = 13, so 65 s. Multiplying a whole step avoids the drift of adding up times.
  for (long step = std::max(
           1L, static_cast<long>(std::ceil((first + kCoherenceWindowS) / kCoherenceStepS)));
       step * kCoherenceStepS <= last; ++step)
    if (auto point = RatioAt(*plan_, points, beatTimes.front(), step * kCoherenceStepS))
      curve.push_back(*point);
  return curve;
}

// High is tested first, since a high ratio normally passes the medium limit too.
TCoherenceLevel CoherenceLevel(double ratio, const TCoherenceThresholds& thresholds) {
  if (ratio >= thresholds.High)
    return TCoherenceLevel::High;
  if (ratio >= thresholds.Medium)
    return TCoherenceLevel::Medium;
  return TCoherenceLevel::Low;
}

TCoherenceSummary SummarizeCoherence(std::span<const TCoherencePoint> curve,
                                     const TCoherenceThresholds& thresholds) {
  TCoherenceSummary summary;
  // Mean stays unset for an empty curve, which also avoids dividing by zero.
  if (curve.empty())
    return summary;
  double sum = 0.0;
  for (const TCoherencePoint& point : curve) {
    sum += point.Ratio;
    switch (CoherenceLevel(point.Ratio, thresholds)) {
      case TCoherenceLevel::Low:
        // Only points in the curve add time, so steps without a ratio count towards no level:
        // three points make 15 s in all.
        summary.LowS += kCoherenceStepS;
        break;
      case TCoherenceLevel::Medium:
        summary.MediumS += kCoherenceStepS;
        break;
      case TCoherenceLevel::High:
        summary.HighS += kCoherenceStepS;
        break;
    }
  }
  summary.Mean = sum / static_cast<double>(curve.size());
  return summary;
}

}  // namespace velmora
