#include "sessions/game_window.h"

#include <QDir>
#include <QMessageBox>
#include <QVBoxLayout>

#include "platform/charts/time_chart.h"
#include "sessions/exchange/game_message.h"
#include "sessions/mini_session_window.h"
#include "sessions/training_common.h"
#include "storage/lang.h"

namespace velmora {

TGameChannels::TGameChannels() {
  DataReader.Open(GameChannelName(kChannelFromGame).c_str());
  DataWriter.Open(GameChannelName(kChannelToGame).c_str());
}

QString GameStartErrorText(const QString& gameFile) {
  QString text = TrainingTexts().GameStartError;
  const QString path = QDir::toNativeSeparators(gameFile);
  return text.contains(QStringLiteral("%s")) ? text.replace(QStringLiteral("%s"), path)
                                             : text.arg(path);
}

namespace game_window {

bool HandleGame(QWidget* window, TGameEngine& engine, const TGameLauncher& game,
                bool* trialStarted) {
  if (engine.IsGameRunning && !game.IsRunning()) {
    engine.GameEnded();
    return true;
  }
  const TGameMessages messages = engine.HandleMessages();
  *trialStarted = messages.TrialStarted;
  if (messages.Close) {
    // The program comes back to the front as the game leaves.
    if (QWidget* main = window->parentWidget()) {
      main->window()->raise();
      main->window()->activateWindow();
    }
    return true;
  }
  return false;
}

bool StartGame(TGameLauncher& game, const QString& programFolder, const QStringList& arguments,
               const std::function<void(const QString&)>& showError) {
  if (game.Start(programFolder, arguments)) {
    return true;
  }
  showError(GameStartErrorText(TGameLauncher::GameFile(programFolder)));
  return false;
}

void ShowStartErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, parent->windowTitle(), text, QMessageBox::Cancel, parent);
  box.exec();
}

}  // namespace game_window

TfmTrainingGame::TfmTrainingGame(const TSessionConfig& config, QWidget* parent)
    : TEcgSessionWindow(config, parent), Engine(DataReader, DataWriter) {
  setObjectName(QStringLiteral("fmTrainingGame"));
  setWindowTitle(LangText(u"tf_game.caption", QStringLiteral("ЭКГ")));
  EcgTitle = LangText(u"tf_game.chart_ecg.tt", QStringLiteral("ЭКГ"));
  Chart1->SetAxisTitles(LangText(u"tf_game.chart_ecg.lt", QStringLiteral("Амплитуда, мкВ")),
                        LangText(u"tf_game.chart_ecg.bt", QStringLiteral("Время, мин:сек.мс")));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Chart1);
  HideSessionClock(*this);
  ShowStartError = [this](const QString& text) { game_window::ShowStartErrorBox(this, text); };
}

bool TfmTrainingGame::Begin(const QString& ID, const QString& ANickName) {
  IsRecorded = false;
  ShowStartIdle();
  SetEcgTitle(0);
  Chart1->Clear(Series1);
  Chart1->Clear(Series2);
  Chart1->SetTimeRange(0, Sinterval);
  SetNotice(QStringLiteral("record"), QString());
  TGameSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.NickName = ANickName;
  setup.WithEcg = Cfg.IsEcgConfigured();
  Engine.Begin(setup);
  return CreateAndOpenDevice();
}

bool TfmTrainingGame::Finish() {
  DestroyDevice();
  IsRecorded = Engine.IsRecorded;
  return Engine.IsRecorded;
}

bool TfmTrainingGame::Execute(const QString& ID, const QString& ANickName) {
  if (Begin(ID, ANickName)) {
    RunModal();
  }
  return Finish();
}

void TfmTrainingGame::ReadTick() {
  bool trialStarted = false;
  if (game_window::HandleGame(this, Engine, Game, &trialStarted)) {
    RequestClose();
    return;
  }
  TEcgSessionWindow::ReadTick();
}

bool TfmTrainingGame::ProcessSample(const TEcgSample& sample) {
  const TSampleOutcome o = Engine.Process(sample);
  if (o.Rebased) {
    Chart1->Clear(Series1);
    Chart1->Clear(Series2);
    Chart1->SetTimeRange(0, Sinterval);
  }
  if (o.HasBeat) {
    BeatSound();
    BeatMarker(o.BeatT, o.RValue);
    SetEcgTitle(o.RR);
  }
  SweepPoint(o.T, o.Value);
  return true;
}

void TfmTrainingGame::AfterTick() {
  ShowRecorderProblem(Engine.Recorder);
  Chart1->RequestReplot();
}

void TfmTrainingGame::StartClicked() {
  if (Engine.IsGameRunning) {
    close();
    return;
  }
  if (game_window::StartGame(Game, Cfg.ProgramFolder, GameArguments, ShowStartError)) {
    Engine.GameStarted();
    ShowStartRecording(TrainingTexts().BtnStart2);
  }
}

void TfmTrainingGame::done(int result) {
  Engine.Close();
  TEcgSessionWindow::done(result);
}

void TfmTrainingGame::CloseSession() {
  TEcgSessionWindow::CloseSession();
  Engine.Close();
}

}  // namespace velmora
