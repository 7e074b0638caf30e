#include "sessions/training_mon_window.h"

#include <QFile>
#include <QVBoxLayout>

#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "sessions/training_common.h"
#include "storage/lang.h"

namespace velmora {

TfmTrainingMon::TfmTrainingMon(const TSessionConfig& config, QWidget* parent)
    : TEcgSessionWindow(config, parent) {
  setObjectName(QStringLiteral("fmTrainingMon"));
  setWindowTitle(LangText(u"tf_mon.caption", QStringLiteral("ЭКГ")));
  EcgTitle = LangText(u"tf_mon.chart_ecg.tt", QStringLiteral("ЭКГ"));
  Chart1->SetAxisTitles(LangText(u"tf_mon.chart_ecg.lt", QStringLiteral("Амплитуда, мкВ")),
                        LangText(u"tf_mon.chart_ecg.bt", QStringLiteral("Время, мин:сек.мс")));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Chart1);
}

bool TfmTrainingMon::Begin(const QString& ID, const QString& TimeLimit) {
  pSetup->hide();
  IsRecorded = false;
  TMonitoringSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.WithEcg = Cfg.IsEcgConfigured();
  setup.Length = DurationToSeconds(NormalizeDuration(TimeLimit));
  Engine.Begin(setup);
  ResetClock(setup.Length);
  ShowStartIdle();
  SetEcgTitle(0);
  Chart1->Clear(Series1);
  Chart1->Clear(Series2);
  Chart1->SetTimeRange(0, Sinterval);
  SetNotice(QStringLiteral("record"), QString());
  return CreateAndOpenDevice();
}

bool TfmTrainingMon::Finish() {
  DestroyDevice();
  if (!IsRecorded) {
    return false;
  }
  const QString prefix = SessionPrefix(Engine.Setup.SID, 1);
  return QFile::exists(prefix + QStringLiteral("RR.bfd")) &&
         (!Engine.Setup.WithEcg || QFile::exists(prefix + QStringLiteral("ECG.bfd")));
}

bool TfmTrainingMon::Execute(const QString& ID, const QString& TimeLimit) {
  if (Begin(ID, TimeLimit)) {
    RunModal();
  }
  return Finish();
}

bool TfmTrainingMon::ProcessSample(const TEcgSample& sample) {
  const TSampleOutcome o = Engine.Process(sample);
  if (o.Rebased) {
    Chart1->Clear(Series1);
    Chart1->Clear(Series2);
    Chart1->SetTimeRange(0, Sinterval);
  }
  if (o.Ended) {
    RequestClose();
    return false;
  }
  if (o.HasBeat) {
    BeatSound();
    BeatMarker(o.BeatT, o.RValue);
    SetEcgTitle(o.RR);
  }
  SweepPoint(o.T, o.Value);
  return true;
}

void TfmTrainingMon::AfterTick() {
  if (IsRecorded && Engine.IsStarted()) {
    UpdateClock(Engine.Elapsed());
  }
  ShowRecorderProblem(Engine.Recorder);
  Chart1->RequestReplot();
}

void TfmTrainingMon::StartClicked() {
  if (IsRecorded) {
    close();
    return;
  }
  IsRecorded = true;
  Engine.StartRecording();
  ShowStartRecording(TrainingTexts().BtnStart2);
}

void TfmTrainingMon::CloseSession() {
  Engine.Close();
  TEcgSessionWindow::CloseSession();
}

}  // namespace velmora
