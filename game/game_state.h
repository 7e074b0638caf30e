#pragma once

// What the game window shows in one frame: a snapshot the window takes from the trial flow,
// so that the painters read plain values and decide nothing.

#include <QString>
#include <vector>

#include "game/trial_flow.h"

namespace velmora::game {

struct TFrameState {
  TPhase Phase = TPhase::Connecting;
  int Trial = 0;
  double PhaseElapsed = 0;  // s
  double PhaseLength = 0;   // s, 0 when open-ended
  QString Player;
  double Speed = 0;     // km/h
  double Distance = 0;  // m in the current trial
  int Score = 0;
  int Stars = 0;
  int Streak = 0;
  double LastRR = 0;    // ms
  double Baseline = 0;  // ms
  bool WarmingUp = false;
  bool SignalLost = false;
  double Calm = 0;         // 0..1
  double Even = 0;         // 0..1
  double SinceBeat = 1e9;  // s since the last beat arrived (the heart pulses with it)
  std::vector<TTrialResult> Results;
  bool ResultsSaved = false;
};

}  // namespace velmora::game
