/*
 * Runs a game session in one window class that serves both the ECG and the beats-only form, chosen
 * by Capabilities(). Begin builds an engine on the window's channel ends and hands it to a run,
 * the start button launches the game and then the recording, and Finish reads the result from the
 * run. Closing goes through CloseGame, which ends the process when the engine's request fails.
 * Engine_ is a plain pointer, usable only while the run holds the engine.
 */
#include "sessions/game_window.h"

#include <QMessageBox>
#include <QVBoxLayout>

#include "platform/charts/chart_widget.h"
#include "sessions/core/training_common.h"
#include "storage/lang.h"

namespace velmora {

namespace game_window {

bool StartGame(TGameLauncher& game, const QString& programFolder, const QStringList& arguments,
               const std::function<void(const QString&)>& showError) {
  if (game.Start(programFolder, arguments)) {
    return true;
  }
  showError(GameStartErrorText(TGameLauncher::GameFile(programFolder)));
  return false;
}

}  // namespace game_window

TfmTrainingGame::TfmTrainingGame(const TSessionConfig& config, QWidget* parent)
    : TSessionWindow(config, parent) {
  if (Capabilities().HasEcg) {
    setObjectName(QStringLiteral("fmTrainingGame"));
    setWindowTitle(LangText(u"tf_game.caption", QStringLiteral("ЭКГ")));
    SetChartTexts(u"tf_game.chart_ecg", QStringLiteral("ЭКГ"), QStringLiteral("Амплитуда, мкВ"),
                  QStringLiteral("Время, мин:сек.мс"));
  } else {
    setObjectName(QStringLiteral("fmTrainingGameMini"));
    setWindowTitle(LangText(u"tf_game_mini.caption", QStringLiteral("Игровая сессия")));
    SetChartTexts(u"tf_game_mini.chart_rr", QStringLiteral("Ритмограмма"), QStringLiteral("RR, мс"),
                  QStringLiteral("Удары"));
  }
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Panel()->Chart());
  HideClock();
  ShowStartError = [this](const QString& text) {
    QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Cancel, this);
    box.exec();
  };
}

// Bases are destroyed in reverse order, so the channel ends of TGameChannels go before
// TSessionWindow. Resetting the run here also comes before Game is destroyed, which the engine's
// callbacks use.
TfmTrainingGame::~TfmTrainingGame() {
  Run_.reset();  // its engine uses the channel ends
}

bool TfmTrainingGame::Begin(const QString& ID, const QString& ANickName) {
  IsRecorded = false;
  ShowStartIdle();
  Panel()->Restart();
  Panel()->ShowRR(0);
  TGameSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.NickName = ANickName;
  setup.WithEcg = Capabilities().HasEcg && Cfg.IsEcgConfigured();
  auto engine = std::make_unique<TGameEngine>(DataReader, DataWriter);
  engine->Begin(setup, Capabilities());
  engine->PeerRunning = [this] { return Game.IsRunning(); };
  engine->StopPeer = [this] { Game.Stop(); };
  // Taken before the move below, which leaves `engine` null.
  Engine_ = engine.get();
  SetNotice(QStringLiteral("peer"), QString());
  if (!BeginRun(std::move(engine))) {
    return false;
  }
  connect(Run_.get(), &TSessionRun::Ended, this, [this] {
    // The program comes back to the front as the game leaves.
    if (Engine_->ClosedByGame()) {
      if (QWidget* main = parentWidget()) {
        main->window()->raise();
        main->window()->activateWindow();
      }
    }
  });
  return true;
}

bool TfmTrainingGame::Finish() {
  IsRecorded = FinishRun().Recorded();
  return IsRecorded;
}

bool TfmTrainingGame::Execute(const QString& ID, const QString& ANickName) {
  if (Begin(ID, ANickName)) {
    RunModal();
  }
  return Finish();
}

// An empty text is passed on unchanged, since GameChannelErrorText would turn it into a message
// with a blank reason.
void TfmTrainingGame::ShowRunProblem(TSessionRun::TProblem kind, const QString& text) {
  TSessionWindow::ShowRunProblem(kind, kind == TSessionRun::TProblem::PeerLost && !text.isEmpty()
                                           ? GameChannelErrorText(text)
                                           : text);
}

// One button with three meanings: while the game runs it asks and then closes, without an engine
// or with a broken one it closes at once, and otherwise it starts the game.
void TfmTrainingGame::StartClicked() {
  if (Engine_ && Engine_->IsGameRunning) {
    if (ConfirmStop(LangText(u"tf.stop.game_question",
                             QStringLiteral("Остановить игровую сессию? Игра будет закрыта.")))) {
      close();
    }
    return;
  }
  if (!Engine_ || Engine_->IsBroken()) {
    close();
    return;
  }
  // Reached only while no game runs, so the channels are not set up afresh under a running one.
  if (!Reopen()) {
    SetNotice(QStringLiteral("peer"), GameChannelErrorText(Engine_->ChannelProblem()));
    return;
  }
  SetNotice(QStringLiteral("peer"), QString());
  // Recording waits for a successful launch; after a failed one the window stays idle and the
  // button can be pressed again.
  if (game_window::StartGame(Game, Cfg.ProgramFolder, GameArguments, ShowStartError)) {
    Run_->StartRecording();
    ShowStartRecording(TrainingTexts().BtnStart2);
    Panel()->RecordingStarted();
  }
}

void TfmTrainingGame::CloseSession() {
  TSessionWindow::CloseSession();
  CloseGame();
}

void TfmTrainingGame::done(int result) {
  CloseGame();
  TSessionWindow::done(result);
}

// CloseSession and done both come here, so it can run twice in a session. A repeated Stop does no
// harm, as it signals only a process that still runs.
void TfmTrainingGame::CloseGame() {
  if (Engine_ && !Engine_->Close()) {
    Game.Stop();
  }
}

}  // namespace velmora
