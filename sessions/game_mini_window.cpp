#include "sessions/game_mini_window.h"

#include <QVBoxLayout>

#include "platform/charts/beat_bars_chart.h"
#include "sessions/training_common.h"
#include "storage/lang.h"

namespace velmora {

TfmTrainingGameMini::TfmTrainingGameMini(const TSessionConfig& config, QWidget* parent)
    : TMiniSessionWindow(config, parent), Engine(DataReader, DataWriter) {
  setObjectName(QStringLiteral("fmTrainingGameMini"));
  setWindowTitle(LangText(u"tf_game_mini.caption", QStringLiteral("Игровая сессия")));
  SetRhythmTexts(LangText(u"tf_game_mini.chart_rr.tt", QStringLiteral("Ритмограмма")),
                 LangText(u"tf_game_mini.chart_rr.lt", QStringLiteral("RR, мс")),
                 LangText(u"tf_game_mini.chart_rr.bt", QStringLiteral("Удары")));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Chart1);
  ShowStartError = [this](const QString& text) { game_window::ShowStartErrorBox(this, text); };
}

bool TfmTrainingGameMini::Begin(const QString& ID, const QString& ANickName) {
  IsRecorded = false;
  ShowStartIdle();
  SetPage(kMiniPageBeats);
  TGameSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.NickName = ANickName;
  setup.WithEcg = false;
  Engine.Begin(setup);
  return CreateAndOpenDevice();
}

bool TfmTrainingGameMini::Finish() {
  DestroyDevice();
  IsRecorded = Engine.IsRecorded;
  return Engine.IsRecorded;
}

bool TfmTrainingGameMini::Execute(const QString& ID, const QString& ANickName) {
  if (Begin(ID, ANickName)) {
    RunModal();
  }
  return Finish();
}

void TfmTrainingGameMini::ReadTick() {
  bool trialStarted = false;
  if (game_window::HandleGame(this, Engine, Game, &trialStarted)) {
    RequestClose();
    return;
  }
  TMiniSessionWindow::ReadTick();
}

bool TfmTrainingGameMini::ProcessBeat(const TPulseBeat& beat) {
  BeatSound();
  Engine.ProcessBeat(beat);
  if (FillRhythm(beat.RR)) {
    ClearGraph();
  }
  return true;
}

void TfmTrainingGameMini::AfterTick() {
  ShowRecorderProblem(Engine.Recorder);
}

void TfmTrainingGameMini::StartClicked() {
  if (Engine.IsGameRunning) {
    close();
    return;
  }
  if (game_window::StartGame(Game, Cfg.ProgramFolder, GameArguments, ShowStartError)) {
    Engine.GameStarted();
    ShowStartRecording(TrainingTexts().BtnStart2);
    ClearGraph();
  }
}

void TfmTrainingGameMini::done(int result) {
  Engine.Close();
  TMiniSessionWindow::done(result);
}

void TfmTrainingGameMini::CloseSession() {
  TMiniSessionWindow::CloseSession();
  Engine.Close();
}

}  // namespace velmora
