#include "sessions/training_mon_window.h"

#include <QVBoxLayout>
#include <algorithm>

#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "sessions/core/training_common.h"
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

TfmTrainingMon::~TfmTrainingMon() = default;

bool TfmTrainingMon::Begin(const QString& ID, const QString& TimeLimit) {
  pSetup->hide();
  TMonitoringSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.WithEcg = Cfg.IsEcgConfigured();
  setup.Length = DurationToSeconds(NormalizeDuration(TimeLimit));
  auto source = std::make_unique<TEcgBeatSource>(Cfg.DeviceOptions());
  TEcgBeatSource& ecg = *source;
  Run_ = std::make_unique<TSessionRun>(std::move(source), setup);
  Observe(*Run_);
  Drawn = 0;
  Result = TRunResult();
  ResetClock(setup.Length);
  ShowStartIdle();
  SetEcgTitle(0);
  Chart1->Clear(Series1);
  Chart1->Clear(Series2);
  Chart1->SetTimeRange(0, Sinterval);
  SetNotice(QStringLiteral("record"), QString());
  if (!OpenSource(ecg, [this] { return Run_->Open(); })) {
    Run_.reset();
    return false;
  }
  return true;
}

bool TfmTrainingMon::Finish() {
  if (Run_) {
    Run_->Finish();
    Result = Run_->Result();
  }
  DestroyDevice();
  Run_.reset();
  return Result.Recorded();
}

bool TfmTrainingMon::Execute(const QString& ID, const QString& TimeLimit) {
  if (Begin(ID, TimeLimit)) {
    RunModal();
  }
  return Finish();
}

void TfmTrainingMon::ReadTick() {
  if (Run_) {
    Run_->Tick();
    Draw();
  }
}

void TfmTrainingMon::Draw() {
  const TSessionTrace& trace = Run_->Trace();
  for (long long i = std::max(Drawn, trace.First()); i < trace.End(); ++i) {
    const TSampleOutcome& o = trace.At(i);
    if (o.Rebased) {
      Chart1->Clear(Series1);
      Chart1->Clear(Series2);
      Chart1->SetTimeRange(0, Sinterval);
    }
    if (o.Ended) {
      break;
    }
    if (o.HasBeat) {
      BeatMarker(o.BeatT, o.RValue);
      SetEcgTitle(o.RR);
    }
    SweepPoint(o.T, o.Value);
  }
  Drawn = trace.End();
}

void TfmTrainingMon::AfterTick() {
  if (Run_ && Run_->IsStarted()) {
    UpdateClock(Run_->Elapsed());
  }
  Chart1->RequestReplot();
}

void TfmTrainingMon::StartClicked() {
  if (!Run_ || Run_->IsRecorded()) {
    close();
    return;
  }
  Run_->StartRecording();
  ShowStartRecording(TrainingTexts().BtnStart2);
}

void TfmTrainingMon::CloseSession() {
  if (Run_) {
    Run_->Finish();
  }
  TEcgSessionWindow::CloseSession();
}

}  // namespace velmora
