/*
 * Shows a live ECG as a page-by-page sweep with beat markers, and passes the operator's scale,
 * detector and invert settings to the chart and the device. Ecg points to the source in use;
 * Source owns the one this window makes itself. ReadTick() drains the owned source and hands its
 * samples to ProcessSample(); SweepPoint() adds a point and turns the page at the right edge. Two
 * flags hold back the change handlers while code fills the edits.
 */
#include "sessions/ecg_session_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/charts/chart_style.h"
#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "sessions/core/session_recorder.h"
#include "sessions/core/training_common.h"
#include "storage/lang.h"

namespace velmora {
namespace {

// Halves go away from zero here, 2.5 to 3 and -2.5 to -3, unlike the ties-to-even rounding of the
// training texts.
int Rounded(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

TEcgSessionWindow::TEcgSessionWindow(const TSessionConfig& config, QWidget* parent)
    : TSessionWindow(config, parent) {
  const TTrainingTexts& texts = TrainingTexts();
  Chart1 = new TTimeChart(Content());
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Series1 = Chart1->AddLine(kEcgLineColor, 1.4);
  Series2 = Chart1->AddPoints(kBeatMarkerColor, 8);
  // The time axis runs in days, and the second argument is the length of the page, not its end.
  Chart1->SetTimeRange(0, Sinterval);
  Chart1->SetValueRange(-800, 800);

  // Settings panel: the ECG scale, the detector, the invert box.
  QWidget* panel = cbPlayBeep->parentWidget();
  gbScale = new QGroupBox(texts.LblEcgScale.trimmed(), panel);
  gbScale->setObjectName(QStringLiteral("gbScale"));
  auto* scaleForm = new QFormLayout(gbScale);
  scaleForm->setContentsMargins(10, 8, 10, 10);
  scaleForm->setVerticalSpacing(6);
  cbScaleAuto = new QCheckBox(texts.ScaleAuto, gbScale);
  cbScaleAuto->setObjectName(QStringLiteral("cbScaleAuto"));
  cbScaleAuto->setChecked(true);
  scaleForm->addRow(cbScaleAuto);
  edtScaleMin = AddSpin(gbScale, "edtScaleMin", texts.ScaleMin, -100000, 100000);
  edtScaleMax = AddSpin(gbScale, "edtScaleMax", texts.ScaleMax, -100000, 100000);
  edtScaleInterval = AddSpin(gbScale, "edtScaleInterval", texts.LblTimeScale, 1, 600);
  // Wired only after all three edits exist, because ScaleChanged() reads each of them.
  for (QSpinBox* edit : {edtScaleMin, edtScaleMax, edtScaleInterval}) {
    connect(edit, &QSpinBox::valueChanged, this, [this] {
      if (!IsScaleSetup) {
        ScaleChanged();
      }
    });
  }

  gbAlgorithm = new QGroupBox(texts.LblAlg.trimmed(), panel);
  gbAlgorithm->setObjectName(QStringLiteral("gbAlgorithm"));
  auto* algorithmForm = new QFormLayout(gbAlgorithm);
  algorithmForm->setContentsMargins(10, 8, 10, 10);
  algorithmForm->setVerticalSpacing(6);
  cbAlgorithmManual = new QCheckBox(texts.LblAlg2, gbAlgorithm);
  cbAlgorithmManual->setObjectName(QStringLiteral("cbAlgorithmManual"));
  algorithmForm->addRow(cbAlgorithmManual);
  edtAlgorithmThreshold = AddSpin(gbAlgorithm, "edtAlgorithmThreshold", texts.LblAlg3, 0, 100000);
  edtAlgorithmSkipTime = AddSpin(gbAlgorithm, "edtAlgorithmSkipTime", texts.LblAlg4, 0, 10000);
  connect(cbAlgorithmManual, &QCheckBox::toggled, this, &TEcgSessionWindow::AlgorithmChanged);
  connect(edtAlgorithmThreshold, &QSpinBox::valueChanged, this,
          &TEcgSessionWindow::AlgorithmChanged);
  connect(edtAlgorithmSkipTime, &QSpinBox::valueChanged, this,
          &TEcgSessionWindow::AlgorithmChanged);

  cbInvert = new QCheckBox(texts.LblInv.trimmed(), panel);
  cbInvert->setObjectName(QStringLiteral("cbInvert"));
  connect(cbInvert, &QCheckBox::toggled, this, [this](bool on) {
    // Without a device a toggle has no effect yet; OpenSource() passes the box's state on before
    // opening.
    if (TDevice* device = Device()) {
      device->SetECGInvert(on);
    }
  });

  // Above the beat box: scale, detector, invert.
  SetupPanel()->insertWidget(1, gbScale);
  SetupPanel()->insertWidget(2, gbAlgorithm);
  SetupPanel()->insertWidget(3, cbInvert);
}

TEcgSessionWindow::~TEcgSessionWindow() = default;

bool TEcgSessionWindow::ScaleAuto() const {
  return cbScaleAuto->isChecked();
}

void TEcgSessionWindow::ScaleChanged() {
  Sinterval = SecondsToDays(edtScaleInterval->value());
  Chart1->SetValueRange(edtScaleMin->value(), edtScaleMax->value());
  // Keeps the left edge of the page and changes only its length, so a running sweep goes on where
  // it is.
  Chart1->SetTimeRange(Chart1->TimeMin(), Sinterval);
  Chart1->RequestReplot();
}

void TEcgSessionWindow::AlgorithmChanged() {
  if (IsAlgorithmSetup) {
    return;
  }
  if (TDevice* device = Device()) {
    device->SetupECG(cbAlgorithmManual->isChecked(),
                     static_cast<float>(edtAlgorithmThreshold->value()),
                     static_cast<float>(edtAlgorithmSkipTime->value()));
  }
}

unsigned TEcgSessionWindow::SettingsKeys() const {
  return kEcgScaleKeys | kAlgorithmKeys;
}

void TEcgSessionWindow::SettingsToEdits(const TSessionSettings& s) {
  // With the flags up the edits can change one by one without a new minimum being applied beside
  // an old maximum. ApplySettings() pushes the complete set.
  IsScaleSetup = true;
  IsAlgorithmSetup = true;
  edtScaleMin->setValue(Rounded(s.ScaleMinimum));
  edtScaleMax->setValue(Rounded(s.ScaleMaximum));
  edtScaleInterval->setValue(Rounded(s.ScaleTime));
  cbAlgorithmManual->setChecked(s.AlgorithmManual);
  edtAlgorithmThreshold->setValue(Rounded(s.AlgorithmThreshold));
  edtAlgorithmSkipTime->setValue(Rounded(s.AlgorithmSkipTime));
  IsScaleSetup = false;
  IsAlgorithmSetup = false;
}

void TEcgSessionWindow::EditsToSettings(TSessionSettings& s) const {
  s.ScaleMinimum = edtScaleMin->value();
  s.ScaleMaximum = edtScaleMax->value();
  s.ScaleTime = edtScaleInterval->value();
  s.AlgorithmManual = cbAlgorithmManual->isChecked();
  s.AlgorithmThreshold = edtAlgorithmThreshold->value();
  s.AlgorithmSkipTime = edtAlgorithmSkipTime->value();
}

void TEcgSessionWindow::ApplySettings() {
  ScaleChanged();
  AlgorithmChanged();
}

bool TEcgSessionWindow::CreateAndOpenDevice() {
  Source = std::make_unique<TEcgBeatSource>(Cfg.DeviceOptions());
  if (!OpenSource(*Source, [this] { return Source->Open(); })) {
    Source.reset();
    return false;
  }
  return true;
}

bool TEcgSessionWindow::OpenSource(TEcgBeatSource& source, const std::function<bool()>& open) {
  // Set ahead of LoadSettings() and cleared again when the open fails, so no pointer to an
  // unopened source is left behind.
  Ecg = &source;
  LoadSettings();
  source.Device.SetECGInvert(cbInvert->isChecked());
  if (!OpenOrWarn(open)) {
    Ecg = nullptr;
    return false;
  }
  Sweep.ResetExtremes();
  Silence.Reset();
  SetNotice(QStringLiteral("silent"), QString());
  ShowSoundNotice();
  // ShowRecorderProblem() compares with this count, so zero lets the first problem of the new
  // session show up.
  ShownProblems = 0;
  return true;
}

void TEcgSessionWindow::DestroyDevice() {
  // Cleared before the source is freed, so that Ecg does not dangle.
  Ecg = nullptr;
  Source.reset();
}

void TEcgSessionWindow::CloseSession() {
  if (Source) {
    Source->Close();
  }
}

void TEcgSessionWindow::ReadTick() {
  if (!Source) {
    return;
  }
  Source->Drain(Batch);
  // Comes before the early return, because an empty batch is what the silence watch has to hear
  // about.
  ShowSilence(Silence.Tick(Batch.empty()));
  if (Batch.empty()) {
    return;
  }
  for (const TSourceItem& sample : Batch) {
    if (!ProcessSample(sample)) {
      break;
    }
  }
}

void TEcgSessionWindow::SweepPoint(double t, float value) {
  const double tDays = SecondsToDays(t);
  // The point goes onto the old page first so that the line reaches the edge. TurnPage() then
  // clears the series, and the point is added again as the first of the new page. Track() precedes
  // the turn so that the sweep has seen this value when it picks an amplitude.
  Chart1->Append(Series1, tDays, value);
  Sweep.Track(value);
  if (tDays > Chart1->TimeMax()) {
    TurnPage();
    Chart1->Append(Series1, tDays, value);
  }
}

void TEcgSessionWindow::TurnPage() {
  // Reads the old page's end and maximum, so it has to come before any change to the axes.
  const TEcgSweep::TTurn turn = Sweep.Turn(Chart1->TimeMax(), ScaleAuto(), Chart1->ValueMax());
  if (turn.NewAmplitude) {
    // An amplitude of 1200 sets the edits to -1200 and 1200. The flag keeps the first edit from
    // rescaling the chart on its own; ScaleChanged() then applies both.
    IsScaleSetup = true;
    edtScaleMin->setValue(-Rounded(*turn.NewAmplitude));
    edtScaleMax->setValue(Rounded(*turn.NewAmplitude));
    IsScaleSetup = false;
    ScaleChanged();
  }
  // Has to follow ScaleChanged(), which puts the old left edge back.
  Chart1->SetTimeRange(turn.NewMinDays, Sinterval);
  Chart1->Clear(Series1);
  Chart1->Clear(Series2);
  PageTurned();
}

void TEcgSessionWindow::BeatMarker(double t, float value) {
  Chart1->Append(Series2, SecondsToDays(t), value);
}

void TEcgSessionWindow::SetEcgTitle(float rr) {
  // Without a valid RR the second line is a blank, which keeps the title two lines high.
  Chart1->SetTitle(EcgTitle + u'\n' + FormatRRText(rr));
}

void TEcgSessionWindow::ShowRecorderProblem(const TSessionRecorder& recorder) {
  if (recorder.ProblemCount() == ShownProblems) {
    return;
  }
  ShownProblems = recorder.ProblemCount();
  SetNotice(QStringLiteral("record"),
            LangText(u"tf.common.record_error", QStringLiteral("Данные не записываются в файл %1"))
                .arg(recorder.Problem()));
}

}  // namespace velmora
