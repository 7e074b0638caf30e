#pragma once

// The breathing pacer: where in the breath the participant should be at a time, for the
// pacer shape on screen, its sound cue and the phase analysis of paced breathing. The
// rate and the inhale share can change at any moment without a jump: the pacer keeps
// its place in the current breath and goes on at the new pace; a new inhale share
// starts with the next breath, so the shape never jumps.

#include <vector>

namespace velmora {

inline constexpr double kPacerMinRate = 3.0;   // breaths per minute
inline constexpr double kPacerMaxRate = 10.0;  // in steps of 0.1
inline constexpr double kPacerMinInhaleShare = 0.2;
inline constexpr double kPacerMaxInhaleShare = 0.8;

struct TPacerSettings {
  double Rate = 6.0;         // breaths per minute
  double InhaleShare = 0.5;  // inhale : exhale 1 : 1; 4 : 6 is 0.4
};

// Rate rounded to 0.1 and both values held to their ranges.
TPacerSettings ClampPacerSettings(TPacerSettings settings);

enum class TBreathPhase { Inhale, Exhale };

struct TPacerState {
  TBreathPhase Phase = TBreathPhase::Inhale;
  double Volume = 0.0;     // 0 empty .. 1 full lungs, eased at both turns
  double PhaseLeft = 0.0;  // s until the phase turns
  long Breath = 0;         // whole breaths since the start
};

// Volume of a breath at Position (0..1 of the cycle): a half cosine up during the
// inhale share, down during the rest; with an inhale share of 0.5 it is a pure cosine.
double PacerVolume(double position, double inhaleShare);

class TBreathingPacer {
 public:
  explicit TBreathingPacer(TPacerSettings settings = {}, double start = 0.0);

  // Takes effect at time, keeping the place in the current breath.
  void Change(TPacerSettings settings, double time);
  // The latest settings asked for (the inhale share may wait for the next breath).
  TPacerSettings Settings() const { return {rate_, nextShare_}; }

  // Times before the start or before the last change are taken as that moment.
  TPacerState At(double time) const;

 private:
  double rate_;
  double share_;      // inhale share of breaths before shareFrom_
  double nextShare_;  // and from there on
  long shareFrom_ = 0;
  double anchorTime_ = 0.0;    // time of the last change (or the start)
  double anchorCycles_ = 0.0;  // breaths done by then, with the fraction
};

}  // namespace velmora
