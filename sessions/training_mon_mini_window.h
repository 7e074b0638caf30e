#pragma once

// `TfmTrainingMonMini`: monitoring with the pulse sensor. Unlike `TfmTrainingMon` it has no
// length: a recording is one page of the rhythmogram, 301 beats, and the window closes by
// itself after the last of them.

#include "sessions/mini_session_window.h"
#include "sessions/mon_mini_engine.h"

namespace velmora {

class TfmTrainingMonMini : public TMiniSessionWindow {
  Q_OBJECT

 public:
  explicit TfmTrainingMonMini(const TSessionConfig& config, QWidget* parent = nullptr);

  // TimeLimit is not used. True when the operator started a recording.
  bool Execute(const QString& ID, const QString& TimeLimit);
  bool Begin(const QString& ID, const QString& TimeLimit);
  bool Finish();

  TMonMiniEngine Engine;

 protected:
  bool ProcessBeat(const TPulseBeat& beat) override;
  void AfterTick() override;
  void StartClicked() override;
  void CloseSession() override;
};

}  // namespace velmora
