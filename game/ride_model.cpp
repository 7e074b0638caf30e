#include "game/ride_model.h"

#include <algorithm>
#include <cmath>

namespace velmora::game {

namespace {

constexpr double kMinValidRR = 250;
constexpr double kMaxValidRR = 2500;
// RR at 95 % of the baseline earns no calm reward, at 105 % the whole of it.
constexpr double kCalmLow = 0.95;
constexpr double kCalmHigh = 1.05;
// A change of this many ms from the previous beat earns no evenness reward.
constexpr double kUnevenMs = 80;
constexpr double kCalmWeight = 0.65;

}  // namespace

TRideModel::TRideModel(TRideConfig config) : Config(config) {}

void TRideModel::Reset() {
  *this = TRideModel(Config);
}

void TRideModel::AddBeat(double rrMs, double now) {
  if (!(rrMs >= kMinValidRR && rrMs <= kMaxValidRR)) {
    return;
  }
  LastBeatTime = now;
  SumRR += rrMs;
  ++Beats;
  if (now < Config.WarmupSeconds) {
    WarmupSum += rrMs;
    ++WarmupBeats;
    Baseline = WarmupSum / WarmupBeats;
  } else {
    if (Baseline <= 0) {
      Baseline = rrMs;  // a warm-up without beats: the first beat after it
    }
    SetTargetFromBeat(rrMs);
  }
  Last = rrMs;
}

void TRideModel::SetTargetFromBeat(double rrMs) {
  const double ratio = rrMs / Baseline;
  CalmShare = std::clamp((ratio - kCalmLow) / (kCalmHigh - kCalmLow), 0.0, 1.0);
  EvenShare = Last > 0 ? std::clamp(1.0 - std::abs(rrMs - Last) / kUnevenMs, 0.0, 1.0) : 0.5;
  const double reward = kCalmWeight * CalmShare + (1 - kCalmWeight) * EvenShare;
  TargetKmh = Config.MinSpeed + (Config.MaxSpeed - Config.MinSpeed) * reward;
  if (ratio >= 1.0 && EvenShare >= 0.5) {
    if (++StreakBeats % Config.StreakForStar == 0) {
      ++StarCount;
    }
  } else {
    StreakBeats = 0;
  }
}

void TRideModel::Advance(double dt, double now) {
  if (dt <= 0) {
    return;
  }
  if (WarmingUp(now)) {
    TargetKmh = Config.CruiseSpeed;
  } else if (LastBeatTime < 0 || now - LastBeatTime > Config.LostSeconds) {
    TargetKmh = Config.MinSpeed;
  }
  const double follow = 1.0 - std::exp(-dt / Config.ResponseSeconds);
  SpeedKmh += (TargetKmh - SpeedKmh) * follow;
  DistanceM += SpeedKmh / 3.6 * dt;
}

int TRideModel::Score() const {
  return static_cast<int>(std::lround(DistanceM)) + Config.StarPoints * StarCount;
}

}  // namespace velmora::game
