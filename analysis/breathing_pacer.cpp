/*
 * Turns a time into a breath number, phase and volume by counting cycles from an anchor. A change
 * of settings moves the anchor to the moment of the change, so the cycle count runs on without a
 * jump. A new rate acts at once, while a new inhale share waits for a breath to start.
 */
#include "analysis/breathing_pacer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

TPacerSettings ClampPacerSettings(TPacerSettings settings) {
  // Rounding and clamping would let a NaN through, so non-finite values take the defaults first.
  if (!std::isfinite(settings.Rate))
    settings.Rate = TPacerSettings{}.Rate;
  if (!std::isfinite(settings.InhaleShare))
    settings.InhaleShare = TPacerSettings{}.InhaleShare;
  settings.Rate = std::clamp(std::round(settings.Rate * 10.0) / 10.0, kPacerMinRate, kPacerMaxRate);
  settings.InhaleShare =
      std::clamp(settings.InhaleShare, kPacerMinInhaleShare, kPacerMaxInhaleShare);
  return settings;
}

double PacerVolume(double position, double inhaleShare) {
  // Wraps any position into one cycle: -0.25 becomes 0.75.
  position -= std::floor(position);
  if (position < inhaleShare)
    return 0.5 - 0.5 * std::cos(std::numbers::pi * position / inhaleShare);
  return 0.5 + 0.5 * std::cos(std::numbers::pi * (position - inhaleShare) / (1.0 - inhaleShare));
}

TBreathingPacer::TBreathingPacer(TPacerSettings settings, double start) : anchorTime_(start) {
  settings = ClampPacerSettings(settings);
  rate_ = settings.Rate;
  share_ = nextShare_ = settings.InhaleShare;
}

void TBreathingPacer::Change(TPacerSettings settings, double time) {
  settings = ClampPacerSettings(settings);
  time = std::max(time, anchorTime_);
  // Must use the old rate, before rate_ is replaced.
  anchorCycles_ += (time - anchorTime_) * rate_ / 60.0;
  anchorTime_ = time;
  rate_ = settings.Rate;
  const long breath = static_cast<long>(std::floor(anchorCycles_));
  // A waiting share whose breath has begun becomes current before nextShare_ is overwritten.
  if (breath >= shareFrom_)
    share_ = nextShare_;
  nextShare_ = settings.InhaleShare;
  // Changed at 2.4 cycles, the share starts with breath 3; at exactly 2.0, with breath 2.
  shareFrom_ = anchorCycles_ == std::floor(anchorCycles_) ? breath : breath + 1;
}

TPacerState TBreathingPacer::At(double time) const {
  // Times before the anchor read as the anchor itself.
  const double cycles = anchorCycles_ + std::max(0.0, time - anchorTime_) * rate_ / 60.0;
  const double position = cycles - std::floor(cycles);
  const double period = 60.0 / rate_;
  TPacerState state;
  state.Breath = static_cast<long>(std::floor(cycles));
  const double share = state.Breath >= shareFrom_ ? nextShare_ : share_;
  state.Volume = PacerVolume(position, share);
  if (position < share) {
    state.Phase = TBreathPhase::Inhale;
    state.PhaseLeft = (share - position) * period;
  } else {
    state.Phase = TBreathPhase::Exhale;
    state.PhaseLeft = (1.0 - position) * period;
  }
  return state;
}

}  // namespace velmora
