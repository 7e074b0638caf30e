/*
 * Builds the ECG chart and its setup controls, then draws samples onto a page that is replaced,
 * not scrolled, when a sample passes its right end. Draw takes one sample outcome at a time,
 * tracks its extremes in Sweep and may rescale or turn the page. Manual edits, loaded settings and
 * automatic rescaling all reach the axes through ScaleEdited. The detector and invert controls act
 * on Source, which is null until Attach sets it.
 */
#include "sessions/ecg_sweep_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/charts/chart_style.h"
#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "sessions/core/training_common.h"

namespace velmora {
namespace {

int Rounded(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

TEcgSweepPanel::TEcgSweepPanel(QWidget* content, QVBoxLayout* setup) : TDevicePanel(nullptr) {
  const TTrainingTexts& texts = TrainingTexts();
  Chart1 = new TTimeChart(content);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Series1 = Chart1->AddLine(kEcgLineColor, 1.4);
  Series2 = Chart1->AddPoints(kBeatMarkerColor, 8);
  Chart1->SetTimeRange(0, Sinterval);
  Chart1->SetValueRange(-800, 800);

  QWidget* panel = setup->parentWidget();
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
  for (QSpinBox* edit : {edtScaleMin, edtScaleMax, edtScaleInterval}) {
    connect(edit, &QSpinBox::valueChanged, this, [this] {
      if (!IsScaleSetup) {
        ScaleEdited();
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
  connect(cbAlgorithmManual, &QCheckBox::toggled, this, &TEcgSweepPanel::AlgorithmChanged);
  connect(edtAlgorithmThreshold, &QSpinBox::valueChanged, this, &TEcgSweepPanel::AlgorithmChanged);
  connect(edtAlgorithmSkipTime, &QSpinBox::valueChanged, this, &TEcgSweepPanel::AlgorithmChanged);

  cbInvert = new QCheckBox(texts.LblInv.trimmed(), panel);
  cbInvert->setObjectName(QStringLiteral("cbInvert"));
  connect(cbInvert, &QCheckBox::toggled, this, [this](bool on) {
    // Without a source the box just keeps its state, which Attach hands over later.
    if (Source) {
      Source->SetInverted(on);
    }
  });

  // Above the beat box: scale, detector, invert.
  setup->insertWidget(1, gbScale);
  setup->insertWidget(2, gbAlgorithm);
  setup->insertWidget(3, cbInvert);
}

TChartWidget* TEcgSweepPanel::Chart() const {
  return Chart1;
}

void TEcgSweepPanel::SetTexts(const QString& title, const QString& left, const QString& bottom) {
  Title = title;
  Chart1->SetAxisTitles(left, bottom);
  // ShowRR rebuilds the whole title, so this puts the new first line on the chart without waiting
  // for a beat.
  ShowRR(0);
}

void TEcgSweepPanel::ShowRR(float rr) {
  Chart1->SetTitle(Title + u'\n' + FormatRRText(rr));
}

// The flag overrides the hidden check box in Draw and TurnPage. The interval edit stays visible,
// so the page width can still be changed.
void TEcgSweepPanel::SetAlwaysAuto() {
  AlwaysAuto = true;
  auto* scaleForm = qobject_cast<QFormLayout*>(gbScale->layout());
  scaleForm->setRowVisible(cbScaleAuto, false);
  scaleForm->setRowVisible(edtScaleMin, false);
  scaleForm->setRowVisible(edtScaleMax, false);
}

void TEcgSweepPanel::ScaleEdited() {
  Sinterval = SecondsToDays(edtScaleInterval->value());
  Chart1->SetValueRange(edtScaleMin->value(), edtScaleMax->value());
  // The second argument is a width, so the current page keeps its left end and only its right end
  // moves.
  Chart1->SetTimeRange(Chart1->TimeMin(), Sinterval);
  Chart1->RequestReplot();
  emit ScaleChanged();
}

void TEcgSweepPanel::AlgorithmChanged() {
  // Each call sends all three values, so during loading the flag holds back mixtures of old and
  // new ones.
  if (IsAlgorithmSetup || !Source) {
    return;
  }
  Source->SetDetector(cbAlgorithmManual->isChecked(),
                      static_cast<float>(edtAlgorithmThreshold->value()),
                      static_cast<float>(edtAlgorithmSkipTime->value()));
}

// Only fills the edits. With both flags up, nothing reaches the chart or the source until Apply
// runs.
void TEcgSweepPanel::SettingsToEdits(const TSessionSettings& s) {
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

void TEcgSweepPanel::EditsToSettings(TSessionSettings& s) const {
  s.ScaleMinimum = edtScaleMin->value();
  s.ScaleMaximum = edtScaleMax->value();
  s.ScaleTime = edtScaleInterval->value();
  s.AlgorithmManual = cbAlgorithmManual->isChecked();
  s.AlgorithmThreshold = edtAlgorithmThreshold->value();
  s.AlgorithmSkipTime = edtAlgorithmSkipTime->value();
}

void TEcgSweepPanel::Apply() {
  ScaleEdited();
  AlgorithmChanged();
}

// Passing null detaches. Only the invert state is sent here; detector values go out with Apply or
// the next detector edit, and both need Source set first.
void TEcgSweepPanel::Attach(TBeatSource* source) {
  Source = source;
  if (Source) {
    Source->SetInverted(cbInvert->isChecked());
    Sweep.ResetExtremes();
  }
}

void TEcgSweepPanel::Restart() {
  Chart1->Clear(Series1);
  Chart1->Clear(Series2);
  Chart1->SetTimeRange(0, Sinterval);
}

void TEcgSweepPanel::Draw(const TSampleOutcome& o) {
  // A restart has to come first, or the clearing would also remove this sample's own marker and
  // point.
  if (o.Rebased) {
    Restart();
  }
  if (o.Ended) {
    return;  // past the end: not recorded, not shown
  }
  if (o.HasBeat) {
    Chart1->Append(Series2, SecondsToDays(o.BeatT), o.RValue);
    ShowRR(o.RR);
  }
  const double tDays = SecondsToDays(o.T);
  Chart1->Append(Series1, tDays, o.Value);
  // Tracking comes before the range test so that Sweep already holds this value: 900 as the
  // largest extreme on a ±800 axis gives an amplitude of 1800.
  Sweep.Track(o.Value);
  // With the automatic scale a signal beyond the axis widens it at once (to twice its
  // extreme, as a page turn would), so that the chart starts from the signal's own range
  // instead of clipping until the next page.
  if ((AlwaysAuto || cbScaleAuto->isChecked()) &&
      (o.Value > Chart1->ValueMax() || o.Value < Chart1->ValueMin())) {
    SetAmplitude(2.0 * std::max(std::fabs(Sweep.MinV), std::fabs(Sweep.MaxV)));
  }
  if (tDays > Chart1->TimeMax()) {
    TurnPage();
    // TurnPage has cleared the line, so the sample goes in again as the first point of the new
    // page.
    Chart1->Append(Series1, tDays, o.Value);
  }
}

// The flag keeps the two setValue calls from applying a half-changed axis; one ScaleEdited then
// applies both ends and emits ScaleChanged once.
void TEcgSweepPanel::SetAmplitude(double amplitude) {
  IsScaleSetup = true;
  edtScaleMin->setValue(-Rounded(amplitude));
  edtScaleMax->setValue(Rounded(amplitude));
  IsScaleSetup = false;
  ScaleEdited();
}

void TEcgSweepPanel::TurnPage() {
  const bool autoScale = AlwaysAuto || cbScaleAuto->isChecked();
  // TimeMax is read before the axis moves because the old end is the new start: a page of 0 to 5 s
  // is followed by 5 to 10 s.
  const TEcgSweep::TTurn turn = Sweep.Turn(Chart1->TimeMax(), autoScale, Chart1->ValueMax());
  if (turn.NewAmplitude) {
    SetAmplitude(*turn.NewAmplitude);
  }
  Chart1->SetTimeRange(turn.NewMinDays, Sinterval);
  Chart1->Clear(Series1);
  Chart1->Clear(Series2);
  emit PageTurned();
}

}  // namespace velmora
