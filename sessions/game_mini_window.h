#pragma once

// `TfmTrainingGameMini`: the game session with the pulse sensor. As `TfmTrainingGame`, with
// these differences: the rhythmogram in place of the ECG chart (cleared when the game
// starts; a full page starts over and never ends the session), only the RR record of each
// trial, and beats reach the records and the game only while the game runs.

#include "sessions/game_session_window.h"
#include "sessions/mini_session_window.h"

namespace velmora {

class TfmTrainingGameMini : public TGameSessionWindow<TMiniSessionWindow> {
  Q_OBJECT

 public:
  explicit TfmTrainingGameMini(const TSessionConfig& config, QWidget* parent = nullptr);

 protected:
  void ResetDisplay() override { SetPage(kMiniPageBeats); }
  void GameStartedDisplay() override { ClearGraph(); }
  bool RecordsEcg() const override { return false; }
  bool ProcessBeat(const TSourceItem& beat) override;
};

}  // namespace velmora
