/*
 * Records one rhythmogram page from the pulse sensor through a session run. Begin creates the run
 * and opens its source, ReadTick advances the run and draws the new items of its trace, and Finish
 * keeps the result before the run is destroyed. Drawn remembers how far the trace has been drawn,
 * so an item is not drawn twice.
 */
#include "sessions/training_mon_mini_window.h"

#include <QVBoxLayout>
#include <algorithm>

#include "platform/charts/beat_bars_chart.h"
#include "sessions/core/training_common.h"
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

TfmTrainingMonMini::~TfmTrainingMonMini() = default;

bool TfmTrainingMonMini::Begin(const QString& ID, const QString& /*TimeLimit*/) {
  TMonitoringSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.WithEcg = false;
  auto source = std::make_unique<TPulseBeatSource>(Cfg.DeviceOptions());
  // The reference is taken before the pointer is moved into the run, because OpenSource still
  // needs the source afterwards.
  TPulseBeatSource& pulse = *source;
  Run_ = std::make_unique<TSessionRun>(std::move(source), setup);
  Observe(*Run_);
  Drawn = 0;
  // Cleared here so that Finish cannot report an earlier recording when the device fails to open.
  Result = TRunResult();
  ShowStartIdle();
  SetPage(kMiniPageBeats);
  if (!OpenSource(pulse, [this] { return Run_->Open(); })) {
    Run_.reset();
    return false;
  }
  return true;
}

bool TfmTrainingMonMini::Finish() {
  if (Run_) {
    Run_->Finish();
    // The result is copied while the run still exists; LastResult serves this copy later.
    Result = Run_->Result();
  }
  DestroyDevice();
  Run_.reset();
  return Result.Recorded();
}

bool TfmTrainingMonMini::Execute(const QString& ID, const QString& TimeLimit) {
  if (Begin(ID, TimeLimit)) {
    RunModal();
  }
  return Finish();
}

void TfmTrainingMonMini::ReadTick() {
  if (Run_) {
    Run_->Tick();
    Draw();
  }
}

// Starts at the later of Drawn and the trace's first item: with Drawn at 40 and First() at 55 it
// goes on from 55. FillRhythm must stay first in the condition below, since it adds the bar in
// both states.
void TfmTrainingMonMini::Draw() {
  const TSessionTrace& trace = Run_->Trace();
  for (long long i = std::max(Drawn, trace.First()); i < trace.End(); ++i) {
    const TSampleOutcome& o = trace.At(i);
    if (!o.HasBeat) {
      continue;  // a beat past a length given to the run: not recorded, not shown
    }
    // While idle a full page starts over; while recording the run ends with it.
    if (FillRhythm(o.RR) && !Run_->IsRecorded()) {
      ClearGraph();
    }
  }
  Drawn = trace.End();
  Chart1->RequestReplot();
}

void TfmTrainingMonMini::StartClicked() {
  // During a recording the same button closes the window, without asking.
  if (!Run_ || Run_->IsRecorded()) {
    close();
    return;
  }
  Run_->StartRecording();
  ShowStartRecording(TrainingTexts().BtnStart2);
  // Drops the bars of the idle phase, so that the page counts from the start of the recording.
  ClearGraph();
}

void TfmTrainingMonMini::CloseSession() {
  TMiniSessionWindow::CloseSession();
  if (Run_) {
    // The run is finished but not destroyed, because Finish still reads its result.
    Run_->Finish();
  }
}

}  // namespace velmora
