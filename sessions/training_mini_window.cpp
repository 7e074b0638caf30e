/*
 * Builds the pulse-sensor training window and connects its engine to two bar charts, a full
 * rhythmogram page and a short block for the participant. ProcessBeat draws and records a beat and
 * ends the session when the page is full; AfterTick then shows the feedback and asks for the
 * repaint.
 */
#include "sessions/training_mini_window.h"

#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/charts/beat_bars_chart.h"
#include "storage/lang.h"

namespace velmora {
namespace {

// Beats of the media tab's bar chart: its axis is 0 .. 20.
constexpr double kBlockBeats = 20;

}  // namespace

TfmTrainingMini::TfmTrainingMini(const TSessionConfig& config, TfmSesMessage* message,
                                 QWidget* parent)
    : TTrainingSessionWindow(config, message, parent) {
  setObjectName(QStringLiteral("fmTrainingMini"));
  setWindowTitle(LangText(u"tf_mini.caption", QStringLiteral("Биоуправление")));

  Chart1->setParent(tsMonitoring);
  SetRhythmTexts(LangText(u"tf_mini.chart_ecg.tt", QStringLiteral("Ритмограмма")),
                 LangText(u"tf_mini.chart_ecg.lt", QStringLiteral("RR, мс")),
                 LangText(u"tf_mini.chart_ecg.bt", QStringLiteral("Удары")));
  AddMonitoringLine(Chart1);
  auto* monitoring = new QVBoxLayout(tsMonitoring);
  monitoring->setContentsMargins(6, 6, 6, 6);
  monitoring->addWidget(Chart1);
  PageControl1->addTab(tsMonitoring, LangText(u"tf_mini.tab1", QStringLiteral("Настройки ЭКГ")));

  ChartBarRR = new TBeatBarsChart(this);
  ChartBarRR->setObjectName(QStringLiteral("ChartBarRR"));
  ChartBarRR->SetTitle(Chart1->Title());
  ChartBarRR->SetKeyRange(0, kBlockBeats);
  BuildMediaTab(ChartBarRR, {}, LangText(u"tf_mini.tab2", QStringLiteral("Медиа")));
}

TfmTrainingMini::~TfmTrainingMini() = default;

void TfmTrainingMini::BeginCourse(const QString& ID, const QString&, float) {
  SetPage(kMiniPageBeats);
  ChartBarRR->SetKeyRange(0, kBlockBeats);
  // The number of growth stages comes from the loaded pictures, so the flower's growth matches
  // what can be drawn.
  Engine.BeginCourse(ID, OwnerName, Pictures.Stages());
}

void TfmTrainingMini::ResetSessionDisplay() {
  ClearGraph();
  ClearGraph2();
}

void TfmTrainingMini::SetRRAxis(const TThreshold& axis) {
  // The flag covers both edits, and the axis is applied once below, when the minimum and maximum
  // both hold their new values.
  IsScaleSetup = true;
  edtRRMin->setValue(static_cast<int>(std::lround(axis.RRMin)));
  edtRRMax->setValue(static_cast<int>(std::lround(axis.RRMax)));
  IsScaleSetup = false;
  RRScaleChanged();
}

void TfmTrainingMini::RRScaleChanged() {
  TMiniSessionWindow::RRScaleChanged();
  ChartBarRR->SetValueRange(edtRRMin->value(), edtRRMax->value());
  ChartBarRR->RequestReplot();
}

void TfmTrainingMini::ClearGraph2() {
  // The block takes its size from the chart's own axis, so the bar count and the visible range
  // agree.
  Page2.Reset(ChartBarRR->KeyMax());
  ChartBarRR->ResetBars(Page2.BarCount());
}

bool TfmTrainingMini::ProcessBeat(const TSourceItem& beat) {
  BeatSound();
  // The engine gets the beat first: if this beat fills the page, EndSession below stops the
  // recorder, and the beat must be written by then.
  Engine.Process(beat);
  ChartBarRR->SetBar(Page2.Add(), beat.RR);
  if (Page2.Full()) {
    ClearGraph2();
  }
  if (FillRhythm(beat.RR)) {
    // A full page ends the session only while recording; when idle it just starts over.
    // SessionEnded has either prepared the next session, charts included, or requested the close,
    // so ClearGraph is not needed on that path.
    if (Engine.IsRecorded) {
      SessionEnded(Engine.EndSession());  // the 301st recorded beat was the session's last
      return false;
    }
    ClearGraph();
  }
  return true;
}

void TfmTrainingMini::AfterTick() {
  // The page's beat count can serve as the number of recorded beats because RecordingStarted
  // empties the page.
  ShowFeedback(Engine.AfterTick(RR_Num()));
  ShowRecorderProblem(Engine.Recorder);
  ChartBarRR->RequestReplot();
}

}  // namespace velmora
