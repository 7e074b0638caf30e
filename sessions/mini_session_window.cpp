/*
 * Runs a session on the pulse sensor and draws its beats as a rhythmogram. CreateAndOpenDevice
 * makes the source and OpenSource opens it; from then on ReadTick drains it into Batch and hands
 * the beats to the derived window's ProcessBeat, which can call FillRhythm to draw a bar. Page and
 * the chart's bars must agree in number, so ClearGraph resets them together. CloseSession closes
 * the source but keeps the object, which DestroyDevice frees.
 */
#include "sessions/mini_session_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "platform/charts/beat_bars_chart.h"
#include "platform/charts/chart_style.h"
#include "sessions/core/session_recorder.h"
#include "sessions/core/training_common.h"
#include "storage/lang.h"

namespace velmora {

void HideSessionClock(TSessionWindow& window) {
  window.gTime->hide();
  window.lTime1->hide();
  window.lTime2->hide();
  QWidget* bar = window.sbStart->parentWidget();
  if (auto* slash = bar->findChild<QLabel*>(QStringLiteral("lTimeSlash"))) {
    slash->hide();
  }
  // The settings button stays at the right end.
  if (auto* layout = qobject_cast<QHBoxLayout*>(bar->layout())) {
    // The stretch goes right behind sbStart: with the button at index 2 it is inserted at 3 and
    // takes up the free space before what follows.
    layout->insertStretch(layout->indexOf(window.sbStart) + 1, 1);
  }
}

TMiniSessionWindow::TMiniSessionWindow(const TSessionConfig& config, QWidget* parent)
    : TSessionWindow(config, parent) {
  const TTrainingTexts& texts = TrainingTexts();
  Chart1 = new TBeatBarsChart(Content());
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->SetBarColor(kRRLineColor);
  SetPage(kMiniPageBeats);

  gbRRScale = new QGroupBox(texts.LblRRScale.trimmed(), cbPlayBeep->parentWidget());
  gbRRScale->setObjectName(QStringLiteral("gbRRScale"));
  auto* form = new QFormLayout(gbRRScale);
  form->setContentsMargins(10, 8, 10, 10);
  form->setVerticalSpacing(6);
  edtRRMin = AddSpin(gbRRScale, "edtRRMin", texts.LblRRScaleMin, 0, 5000);
  edtRRMax = AddSpin(gbRRScale, "edtRRMax", texts.LblRRScaleMax, 0, 5000);
  // One change handler for both edits.
  for (QSpinBox* edit : {edtRRMin, edtRRMax}) {
    connect(edit, &QSpinBox::valueChanged, this, [this] {
      if (!IsScaleSetup) {
        RRScaleChanged();
      }
    });
  }
  SetupPanel()->insertWidget(1, gbRRScale);
  HideSessionClock(*this);
}

TMiniSessionWindow::~TMiniSessionWindow() = default;

void TMiniSessionWindow::RRScaleChanged() {
  Chart1->SetValueRange(edtRRMin->value(), edtRRMax->value());
  Chart1->RequestReplot();
}

unsigned TMiniSessionWindow::SettingsKeys() const {
  return kRRScaleKeys;
}

// The flag mutes the edits' change handler; without it the first setValue could redraw the chart
// with the new minimum and the old maximum. Values are rounded, so 399.6 becomes 400.
void TMiniSessionWindow::SettingsToEdits(const TSessionSettings& s) {
  IsScaleSetup = true;
  edtRRMin->setValue(static_cast<int>(std::lround(s.RRMinimum)));
  edtRRMax->setValue(static_cast<int>(std::lround(s.RRMaximum)));
  IsScaleSetup = false;
}

void TMiniSessionWindow::EditsToSettings(TSessionSettings& s) const {
  s.RRMinimum = edtRRMin->value();
  s.RRMaximum = edtRRMax->value();
}

bool TMiniSessionWindow::CreateAndOpenDevice() {
  Source = std::make_unique<TPulseBeatSource>(Cfg.DeviceOptions());
  if (!OpenSource(*Source, [this] { return Source->Open(); })) {
    Source.reset();
    return false;
  }
  return true;
}

bool TMiniSessionWindow::OpenSource(TPulseBeatSource& source, const std::function<bool()>& open) {
  // Set before LoadSettings and the opening, so Device() is already available to both; taken back
  // when the opening fails.
  Pulse = &source;
  LoadSettings();
  if (!OpenOrWarn(open)) {
    Pulse = nullptr;
    return false;
  }
  ShowSoundNotice();
  SetNotice(QStringLiteral("record"), QString());
  SetNotice(QStringLiteral("silent"), QString());
  Silence.Reset();
  ShownProblems = 0;
  return true;
}

void TMiniSessionWindow::DestroyDevice() {
  // Cleared first, so Device() does not point into a freed source.
  Pulse = nullptr;
  Source.reset();
}

void TMiniSessionWindow::CloseSession() {
  if (Source) {
    Source->Close();
  }
}

void TMiniSessionWindow::ReadTick() {
  if (!Source) {
    return;
  }
  Source->Drain(Batch);
  ShowSilence(Silence.Tick(Batch.empty()));
  for (const TSourceItem& beat : Batch) {
    // A false result leaves the rest of the batch unprocessed in this tick; the replot below still
    // happens, once for all bars drawn.
    if (!ProcessBeat(beat)) {
      break;
    }
  }
  Chart1->RequestReplot();
}

void TMiniSessionWindow::SetPage(double beats) {
  // The range has to be set first, because ClearGraph takes the page size from KeyMax():
  // SetPage(60) gives an axis of 0 to 60 and then resets the page with 60.
  Chart1->SetKeyRange(0, beats);
  ClearGraph();
}

void TMiniSessionWindow::ClearGraph() {
  Page.Reset(Chart1->KeyMax());
  Chart1->ResetBars(Page.BarCount());
}

// Full() is asked after Add(), so the beat that fills the page is reported by its own call;
// clearing is left to the caller.
bool TMiniSessionWindow::FillRhythm(float rr) {
  Chart1->SetBar(Page.Add(), rr);
  return Page.Full();
}

void TMiniSessionWindow::SetRhythmTexts(const QString& title, const QString& left,
                                        const QString& bottom) {
  Chart1->SetTitle(title);
  Chart1->SetAxisTitles(left, bottom);
}

void TMiniSessionWindow::ShowRecorderProblem(const TSessionRecorder& recorder) {
  // The count tells a new problem from one already shown. If it rises from 0 to 2 between two
  // calls, a single notice appears, with what Problem() returns then.
  if (recorder.ProblemCount() == ShownProblems) {
    return;
  }
  ShownProblems = recorder.ProblemCount();
  SetNotice(QStringLiteral("record"),
            LangText(u"tf.common.record_error", QStringLiteral("Данные не записываются в файл %1"))
                .arg(recorder.Problem()));
}

}  // namespace velmora
