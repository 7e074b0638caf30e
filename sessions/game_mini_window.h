#pragma once

// `TfmTrainingGameMini`: the game session with the pulse sensor. As `TfmTrainingGame`, with
// these differences: the rhythmogram in place of the ECG chart (cleared when the game
// starts, a full page starts over and never ends the session), only the RR record of each
// trial, and beats reach the records and the game only while the game runs.

#include <QStringList>
#include <functional>

#include "sessions/game_window.h"
#include "sessions/mini_session_window.h"

namespace velmora {

class TfmTrainingGameMini : public TMiniSessionWindow, public TGameChannels {
  Q_OBJECT

 public:
  explicit TfmTrainingGameMini(const TSessionConfig& config, QWidget* parent = nullptr);

  bool Execute(const QString& ID, const QString& ANickName);
  bool Begin(const QString& ID, const QString& ANickName);
  bool Finish();

  TGameEngine Engine;
  TGameLauncher Game;
  QStringList GameArguments;
  std::function<void(const QString&)> ShowStartError;

 protected:
  void ReadTick() override;
  bool ProcessBeat(const TPulseBeat& beat) override;
  void AfterTick() override;
  void StartClicked() override;
  void CloseSession() override;
  void done(int result) override;
};

}  // namespace velmora
