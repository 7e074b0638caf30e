#pragma once

// `TfmTrainingGame`: the game session with the ECG recorder. The participant's heart drives
// the external game: the window starts it, sends it every beat, and records the ECG and RR
// of each of the up to three trials the game announces. What both game windows share is in
// TGameSessionWindow; decisions live in TGameEngine. This window shows the ECG.

#include "sessions/ecg_session_window.h"
#include "sessions/game_session_window.h"

namespace velmora {

class TfmTrainingGame : public TGameSessionWindow<TEcgSessionWindow> {
  Q_OBJECT

 public:
  explicit TfmTrainingGame(const TSessionConfig& config, QWidget* parent = nullptr);

 protected:
  void ResetDisplay() override;
  bool RecordsEcg() const override { return true; }
  bool ProcessSample(const TSourceItem& sample) override;
  void AfterTick() override;
};

}  // namespace velmora
