#pragma once

// `TfmTrainingGame`: the game session with the ECG recorder. The participant's heart drives
// the external game: the window starts it, sends it every beat, and records the ECG and RR
// of each of the up to three trials the game announces. Decisions live in TGameEngine; the
// game's start in TGameLauncher.

#include <QStringList>
#include <functional>

#include "sessions/ecg_session_window.h"
#include "sessions/exchange/data_exchange.h"
#include "sessions/game_engine.h"
#include "sessions/game_launcher.h"

namespace velmora {

// The channel ends of a game window, opened when the window is created at program start and
// closed when it is destroyed: `DataReader` on "ZIZ.DataFromGame", `DataWriter` on
// "ZIZ.DataToGame". A channel that cannot be opened stays closed.
struct TGameChannels {
  TGameChannels();
  TDataExchange DataReader;
  TDataExchange DataWriter;
};

// "tf.common.game_start_error" with the game file filled in.
QString GameStartErrorText(const QString& gameFile);

class TfmTrainingGame : public TEcgSessionWindow, public TGameChannels {
  Q_OBJECT

 public:
  explicit TfmTrainingGame(const TSessionConfig& config, QWidget* parent = nullptr);

  // Runs the session modally; true when at least one ECG or RR record was written.
  bool Execute(const QString& ID, const QString& ANickName);
  // Execute in two halves, for tests that drive the ticks themselves.
  bool Begin(const QString& ID, const QString& ANickName);
  bool Finish();

  TGameEngine Engine;
  TGameLauncher Game;
  // Extra command-line arguments for the game (tests shorten its trials).
  QStringList GameArguments;
  // Shows the failed start (tests replace the message box).
  std::function<void(const QString&)> ShowStartError;

 protected:
  void ReadTick() override;
  bool ProcessSample(const TEcgSample& sample) override;
  void AfterTick() override;
  void StartClicked() override;
  void CloseSession() override;
  // Esc (and any other end of the dialog) tells the game too.
  void done(int result) override;
};

// The steps both game windows share around their engine.
namespace game_window {
// Tick step 1 and 2: the game process ended, or its messages ask to close. True: the
// window closes and the tick ends here.
bool HandleGame(QWidget* window, TGameEngine& engine, const TGameLauncher& game,
                bool* trialStarted);
// The start click while no game runs: starts it or shows the error.
bool StartGame(TGameLauncher& game, const QString& programFolder, const QStringList& arguments,
               const std::function<void(const QString&)>& showError);
void ShowStartErrorBox(QWidget* parent, const QString& text);
}  // namespace game_window

}  // namespace velmora
