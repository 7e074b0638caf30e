/*
 * Records one monitoring session on whichever device is configured, choosing texts and progress
 * display by whether it delivers an ECG. Begin describes the recording, resets the display and
 * hands a monitoring engine to the run; AfterDraw updates the progress while the run goes on, and
 * StartClicked starts the recording or stops it after a question. Execute joins Begin, the modal
 * loop and Finish.
 */
#include "sessions/training_mon_window.h"

#include <QVBoxLayout>

#include "platform/charts/chart_widget.h"
#include "sessions/core/monitoring_engine.h"
#include "sessions/core/training_common.h"
#include "storage/lang.h"

namespace velmora {

TfmTrainingMon::TfmTrainingMon(const TSessionConfig& config, QWidget* parent)
    : TSessionWindow(config, parent) {
  if (Capabilities().HasEcg) {
    setObjectName(QStringLiteral("fmTrainingMon"));
    setWindowTitle(LangText(u"tf_mon.caption", QStringLiteral("ЭКГ")));
    SetChartTexts(u"tf_mon.chart_ecg", QStringLiteral("ЭКГ"), QStringLiteral("Амплитуда, мкВ"),
                  QStringLiteral("Время, мин:сек.мс"));
  } else {
    setObjectName(QStringLiteral("fmTrainingMonMini"));
    setWindowTitle(LangText(u"tf_mon_mini.caption", QStringLiteral("Мониторинг")));
    SetChartTexts(u"tf_mon_mini.chart_rr", QStringLiteral("Ритмограмма"), QStringLiteral("RR, мс"),
                  QStringLiteral("Удары"));
    // Beats have no chosen duration to count down, so progress is measured against a page of
    // beats.
    UseBeatProgress(kMonitoringPageBeats);
  }
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Panel()->Chart());
}

TfmTrainingMon::~TfmTrainingMon() = default;

bool TfmTrainingMon::Begin(const QString& ID, const QString& TimeLimit) {
  TMonitoringSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  // An ECG is requested only if the device can deliver one and the configuration has it set up.
  setup.WithEcg = Capabilities().HasEcg && Cfg.IsEcgConfigured();
  // A beats-only source records one page: its length.
  setup.Length = Capabilities().HasEcg ? DurationToSeconds(NormalizeDuration(TimeLimit)) : -1;
  // With ECG the clock gets the length in seconds, so a TimeLimit of "05:00" gives 300; with beats
  // only the length is -1 and the page is the measure.
  if (Capabilities().HasEcg) {
    ResetClock(setup.Length);
  } else {
    UseBeatProgress(kMonitoringPageBeats);
  }
  ShowStartIdle();
  Panel()->Restart();
  Panel()->ShowRR(0);
  return BeginRun(std::make_unique<TMonitoringEngine>(setup, Capabilities()));
}

bool TfmTrainingMon::Finish() {
  // Also runs after a failed Begin, since Execute calls it in both cases.
  return FinishRun().Recorded();
}

bool TfmTrainingMon::Execute(const QString& ID, const QString& TimeLimit) {
  if (Begin(ID, TimeLimit)) {
    RunModal();
  }
  return Finish();
}

void TfmTrainingMon::AfterDraw() {
  if (!Capabilities().HasEcg) {
    // Beats seen while idle are not counted: the count stays 0 until the recording starts.
    ShowBeatProgress(Run_->IsRecorded() ? Run_->RecordedBeats() : 0, Run_->Elapsed(),
                     Run_->LastRR());
  } else if (Run_->IsStarted()) {
    UpdateClock(Run_->Elapsed());
  }
  TSessionWindow::AfterDraw();
}

void TfmTrainingMon::StartClicked() {
  if (!Run_) {
    close();
    return;
  }
  // Stopping needs a confirmation; if it is refused, the recording simply goes on.
  if (Run_->IsRecorded()) {
    if (ConfirmStop(LangText(u"tf.stop.question",
                             QStringLiteral("Остановить запись? Записанное сохранится.")))) {
      close();
    }
    return;
  }
  Run_->StartRecording();
  ShowStartRecording(TrainingTexts().BtnStart2);
  // Called after the run has switched to recording, so the panel can start the recorded part
  // afresh.
  Panel()->RecordingStarted();
}

}  // namespace velmora
