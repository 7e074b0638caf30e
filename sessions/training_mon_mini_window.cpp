#include "sessions/training_mon_mini_window.h"

#include <QVBoxLayout>

#include "platform/charts/beat_bars_chart.h"
#include "sessions/training_common.h"
#include "storage/lang.h"

namespace velmora {

TfmTrainingMonMini::TfmTrainingMonMini(const TSessionConfig& config, QWidget* parent)
    : TMiniSessionWindow(config, parent) {
  setObjectName(QStringLiteral("fmTrainingMonMini"));
  setWindowTitle(LangText(u"tf_mon_mini.caption", QStringLiteral("Мониторинг")));
  SetRhythmTexts(LangText(u"tf_mon_mini.chart_rr.tt", QStringLiteral("Ритмограмма")),
                 LangText(u"tf_mon_mini.chart_rr.lt", QStringLiteral("RR, мс")),
                 LangText(u"tf_mon_mini.chart_rr.bt", QStringLiteral("Удары")));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Chart1);
}

bool TfmTrainingMonMini::Begin(const QString& ID, const QString& /*TimeLimit*/) {
  IsRecorded = false;
  Engine.Begin(ID, OwnerName);
  ShowStartIdle();
  SetPage(kMiniPageBeats);
  return CreateAndOpenDevice();
}

bool TfmTrainingMonMini::Finish() {
  DestroyDevice();
  return IsRecorded;
}

bool TfmTrainingMonMini::Execute(const QString& ID, const QString& TimeLimit) {
  if (Begin(ID, TimeLimit)) {
    RunModal();
  }
  return Finish();
}

bool TfmTrainingMonMini::ProcessBeat(const TPulseBeat& beat) {
  BeatSound();
  Engine.Process(beat);
  if (FillRhythm(beat.RR)) {
    if (IsRecorded) {
      RequestClose();  // the 301st recorded beat ends the recording
      return false;
    }
    ClearGraph();
  }
  return true;
}

void TfmTrainingMonMini::AfterTick() {
  ShowRecorderProblem(Engine.Recorder);
}

void TfmTrainingMonMini::StartClicked() {
  if (IsRecorded) {
    close();
    return;
  }
  IsRecorded = true;
  Engine.StartRecording();
  ShowStartRecording(TrainingTexts().BtnStart2);
  ClearGraph();
}

void TfmTrainingMonMini::CloseSession() {
  TMiniSessionWindow::CloseSession();
  Engine.Close();
}

}  // namespace velmora
