#pragma once

// `TfmTrainingGame`: the game session. The participant's heart drives the external game: the
// window starts it, and the run (its mode a TGameEngine) sends it every beat and records each
// of the up to three trials the game announces: ECG and RR with ECG (`fmTrainingGame`), RR
// only with beats only (`fmTrainingGameMini`, where beats reach the records and the game only
// while it runs). The window owns the channel ends and the game's process, and asks the game
// to quit on every way the window ends.

#include <QStringList>
#include <functional>

#include "sessions/core/game_engine.h"
#include "sessions/game_channels.h"
#include "sessions/game_launcher.h"
#include "sessions/session_window.h"

namespace velmora {

namespace game_window {
// The start click while no game runs: starts it or shows the error.
bool StartGame(TGameLauncher& game, const QString& programFolder, const QStringList& arguments,
               const std::function<void(const QString&)>& showError);
}  // namespace game_window

class TfmTrainingGame : public TSessionWindow, public TGameChannels {
  Q_OBJECT

 public:
  explicit TfmTrainingGame(const TSessionConfig& config, QWidget* parent = nullptr);
  ~TfmTrainingGame() override;

  // Runs the session modally; true when at least one record was written.
  bool Execute(const QString& ID, const QString& ANickName);
  // Execute in two halves, for tests that drive the ticks themselves.
  bool Begin(const QString& ID, const QString& ANickName);
  bool Finish();
  TSessionEnd RunSession(const TSessionRequest& r) override {
    return Execute(r.ID, r.NickName) ? TSessionEnd::Complete : TSessionEnd::NotRecorded;
  }

  // The engine of the current run (null before the first).
  TGameEngine* Engine() const { return Engine_; }

  TGameLauncher Game;
  // Extra command-line arguments for the game (tests shorten its trials).
  QStringList GameArguments;
  // Shows the failed start (tests replace the message box).
  std::function<void(const QString&)> ShowStartError;

 protected:
  void StartClicked() override;
  // FormClose: the run finished, then the game asked to quit (and stopped when that cannot
  // reach it, so that its window does not stay).
  void CloseSession() override;
  // Esc (and any other end of the dialog) tells the game too; once per session.
  void done(int result) override;
  void ShowRunProblem(TSessionRun::TProblem kind, const QString& text) override;

 private:
  void CloseGame();

  TGameEngine* Engine_ = nullptr;
};

}  // namespace velmora
