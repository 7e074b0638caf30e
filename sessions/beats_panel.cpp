/*
 * Shows beat intervals as bars on a page of limited length and keeps the chart's value axis in
 * step with two spin boxes. A user's edit goes through ScaleEdited, which sets the axis, replots
 * and emits ScaleChanged; values set by code are held back by IsScaleSetup. SettingsToEdits
 * therefore leaves the chart as it was until Apply is called. Page decides which bar the next beat
 * takes and when the page is full.
 */
#include "sessions/beats_panel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/charts/beat_bars_chart.h"
#include "platform/charts/chart_style.h"
#include "sessions/core/training_common.h"

namespace velmora {

TBeatsPanel::TBeatsPanel(QWidget* content, QVBoxLayout* setup) : TDevicePanel(nullptr) {
  const TTrainingTexts& texts = TrainingTexts();
  Chart1 = new TBeatBarsChart(content);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->SetBarColor(kRRLineColor);
  Chart1->SetKeyRange(0, kMiniPageBeats);
  // Has to follow SetKeyRange, because the page length is taken from the chart's KeyMax.
  ClearGraph();

  gbRRScale = new QGroupBox(texts.LblRRScale.trimmed(), setup->parentWidget());
  gbRRScale->setObjectName(QStringLiteral("gbRRScale"));
  auto* form = new QFormLayout(gbRRScale);
  form->setContentsMargins(10, 8, 10, 10);
  form->setVerticalSpacing(6);
  edtRRMin = AddSpin(gbRRScale, "edtRRMin", texts.LblRRScaleMin, 0, 5000);
  edtRRMax = AddSpin(gbRRScale, "edtRRMax", texts.LblRRScaleMax, 0, 5000);
  for (QSpinBox* edit : {edtRRMin, edtRRMax}) {
    connect(edit, &QSpinBox::valueChanged, this, [this] {
      if (!IsScaleSetup) {
        ScaleEdited();
      }
    });
  }
  setup->insertWidget(1, gbRRScale);
}

TChartWidget* TBeatsPanel::Chart() const {
  return Chart1;
}

void TBeatsPanel::SetTexts(const QString& title, const QString& left, const QString& bottom) {
  Chart1->SetTitle(title);
  Chart1->SetAxisTitles(left, bottom);
}

void TBeatsPanel::ScaleEdited() {
  Chart1->SetValueRange(edtRRMin->value(), edtRRMax->value());
  Chart1->RequestReplot();
  emit ScaleChanged();
}

void TBeatsPanel::SettingsToEdits(const TSessionSettings& s) {
  IsScaleSetup = true;
  edtRRMin->setValue(static_cast<int>(std::lround(s.RRMinimum)));
  edtRRMax->setValue(static_cast<int>(std::lround(s.RRMaximum)));
  IsScaleSetup = false;
}

void TBeatsPanel::EditsToSettings(TSessionSettings& s) const {
  s.RRMinimum = edtRRMin->value();
  s.RRMaximum = edtRRMax->value();
}

void TBeatsPanel::Apply() {
  ScaleEdited();
}

void TBeatsPanel::SetRRRange(double min, double max) {
  // setValue emits valueChanged for a box whose value changes; the flag holds both back, so the
  // axis moves once with both new limits and ScaleChanged goes out once.
  IsScaleSetup = true;
  edtRRMin->setValue(static_cast<int>(std::lround(min)));
  edtRRMax->setValue(static_cast<int>(std::lround(max)));
  IsScaleSetup = false;
  ScaleEdited();
}

void TBeatsPanel::ClearGraph() {
  Page.Reset(Chart1->KeyMax());
  Chart1->ResetBars(Page.BarCount());
}

void TBeatsPanel::Draw(const TSampleOutcome& o) {
  if (!o.HasBeat) {
    return;  // a beat past a length given to the run: not recorded, not shown
  }
  Chart1->SetBar(Page.Add(), o.RR);
  // The beat that ends the run leaves its full page on screen; otherwise the page is cleared for
  // the next beat.
  if (Page.Full() && !o.Ended) {
    ClearGraph();
  }
}

}  // namespace velmora
