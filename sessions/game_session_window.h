#pragma once

// What both game windows (`TfmTrainingGame` on the ECG recorder, `TfmTrainingGameMini` on
// the pulse sensor) share on top of their device's session base: the two channel ends, the
// engine, the game's start and watch, the game's messages before each read loop, and the
// request to quit on every way the window ends. A window states only its display.

#include <QStringList>
#include <QWidget>
#include <functional>

#include "exchange/data_exchange.h"
#include "sessions/core/training_common.h"
#include "sessions/game_engine.h"
#include "sessions/game_launcher.h"
#include "sessions/session_config.h"

namespace velmora {

// The channel ends of a game window, opened when the window is created at program start and
// closed when it is destroyed: `DataReader` on "ZIZ.DataFromGame", `DataWriter` on
// "ZIZ.DataToGame". A channel that cannot be opened stays closed. The channels are the
// program's: a damaged one (left by an earlier run, or broken by a peer) is set up afresh.
struct TGameChannels {
  TGameChannels();
  // Opens both ends again, repairing damaged ones (before a game starts); false when either
  // is still unusable.
  bool Reopen();
  TDataExchange DataReader;
  TDataExchange DataWriter;
};

// "tf.common.game_start_error" with the game file filled in.
QString GameStartErrorText(const QString& gameFile);

// "tf.common.game_channel_error" with the reason filled in.
QString GameChannelErrorText(const QString& reason);

namespace game_window {
enum class TGameTick { Go, Close, ChannelLost };
// Tick steps 1 and 2: the game process ended, or its messages ask to close (Close: the window
// closes and the tick ends here), or a channel became unusable while the game runs.
TGameTick HandleGame(QWidget* window, TGameEngine& engine, const TGameLauncher& game);
// The start click while no game runs: starts it or shows the error.
bool StartGame(TGameLauncher& game, const QString& programFolder, const QStringList& arguments,
               const std::function<void(const QString&)>& showError);
void ShowStartErrorBox(QWidget* parent, const QString& text);
}  // namespace game_window

// `Base` is the device's session base (TEcgSessionWindow or TMiniSessionWindow).
template <typename Base>
class TGameSessionWindow : public Base, public TGameChannels {
 public:
  explicit TGameSessionWindow(const TSessionConfig& config, QWidget* parent = nullptr)
      : Base(config, parent), Engine(DataReader, DataWriter) {
    ShowStartError = [this](const QString& text) { game_window::ShowStartErrorBox(this, text); };
  }

  // Runs the session modally; true when at least one record was written.
  bool Execute(const QString& ID, const QString& ANickName) {
    if (Begin(ID, ANickName)) {
      this->RunModal();
    }
    return Finish();
  }
  // Execute in two halves, for tests that drive the ticks themselves.
  bool Begin(const QString& ID, const QString& ANickName) {
    this->IsRecorded = false;
    this->ShowStartIdle();
    ResetDisplay();
    TGameSetup setup;
    setup.SID = ID;
    setup.OwnerName = this->OwnerName;
    setup.NickName = ANickName;
    setup.WithEcg = this->Cfg.IsEcgConfigured() && RecordsEcg();
    Engine.Begin(setup);
    SessionBroken = false;
    this->SetNotice(QString::fromUtf16(kChannelNotice), QString());
    return this->CreateAndOpenDevice();
  }
  bool Finish() {
    this->DestroyDevice();
    this->IsRecorded = Engine.IsRecorded;
    return Engine.IsRecorded;
  }

  TGameEngine Engine;
  TGameLauncher Game;
  // Extra command-line arguments for the game (tests shorten its trials).
  QStringList GameArguments;
  // Shows the failed start (tests replace the message box).
  std::function<void(const QString&)> ShowStartError;

 protected:
  // Execute's reset of the charts, and what the display does when the game starts.
  virtual void ResetDisplay() = 0;
  virtual void GameStartedDisplay() {}
  virtual bool RecordsEcg() const = 0;

  void ReadTick() override {
    switch (game_window::HandleGame(this, Engine, Game)) {
      case game_window::TGameTick::Close:
        this->RequestClose();
        return;
      case game_window::TGameTick::ChannelLost:
        // The game can no longer be reached: it is stopped with its trial; the window stays
        // with the reason, and its button ends the session.
        Engine.GameEnded();
        Engine.Recorder.Stop();
        Game.Stop();
        SessionBroken = true;
        ShowChannelProblem();
        break;
      case game_window::TGameTick::Go:
        break;
    }
    Base::ReadTick();
  }
  void AfterTick() override { this->ShowRecorderProblem(Engine.Recorder); }
  void StartClicked() override {
    if (Engine.IsGameRunning || SessionBroken) {
      this->close();
      return;
    }
    if (!Reopen()) {
      ShowChannelProblem();
      return;
    }
    this->SetNotice(QString::fromUtf16(kChannelNotice), QString());
    if (game_window::StartGame(Game, this->Cfg.ProgramFolder, GameArguments, ShowStartError)) {
      Engine.GameStarted();
      this->ShowStartRecording(TrainingTexts().BtnStart2);
      GameStartedDisplay();
    }
  }
  // FormClose: timer off, device closed, record files closed, the game asked to quit (and
  // stopped when that cannot reach it, so that its window does not stay).
  void CloseSession() override {
    Base::CloseSession();
    CloseGame();
  }
  // Esc (and any other end of the dialog) tells the game too; once per session.
  void done(int result) override {
    CloseGame();
    Base::done(result);
  }

 private:
  static constexpr char16_t kChannelNotice[] = u"game_channel";

  void CloseGame() {
    if (!Engine.Close()) {
      Game.Stop();
    }
  }
  void ShowChannelProblem() {
    this->SetNotice(QString::fromUtf16(kChannelNotice),
                    GameChannelErrorText(Engine.ChannelProblem()));
  }

  bool SessionBroken = false;
};

}  // namespace velmora
