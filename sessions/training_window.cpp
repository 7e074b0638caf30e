#include "sessions/training_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/charts/bar_chart.h"
#include "platform/charts/chart_style.h"
#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "storage/lang.h"

namespace velmora {
namespace {

int Rounded(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

TfmTraining::TfmTraining(const TSessionConfig& config, TfmSesMessage* message, QWidget* parent)
    : TTrainingSessionWindow(config, message, parent) {
  setObjectName(QStringLiteral("fmTraining"));
  setWindowTitle(LangText(u"tf.caption", QStringLiteral("ЭКГ")));
  BuildMonitoringTab();
  BuildMediaTab();
  BuildSetupPanel();
}

TfmTraining::~TfmTraining() = default;

void TfmTraining::BuildMonitoringTab() {
  EcgTitle = LangText(u"tf.chart_ecg.tt", QStringLiteral("ЭКГ"));
  Chart1->setParent(tsMonitoring);
  Chart1->SetAxisTitles(LangText(u"tf.chart_ecg.lt", QStringLiteral("Амплитуда, мкВ")),
                        LangText(u"tf.chart_ecg.bt", QStringLiteral("Время, мин:сек.мс")));
  Chart3 = new TTimeChart(tsMonitoring);
  Chart3->setObjectName(QStringLiteral("Chart3"));
  Chart3->SetTitle(LangText(u"tf.chart_rr.tt", QStringLiteral("RR, мс")));
  Chart3->SetAxisTitles(LangText(u"tf.chart_rr.lt", QString()),
                        LangText(u"tf.chart_rr.bt", QStringLiteral("Время, мин:сек.мс")));
  SeriesRR = Chart3->AddLine(kRRLineColor, 2);
  SeriesRRpoint = Chart3->AddPoints(kRRLineColor.darker(130), 10);
  AddMonitoringLine(Chart3);
  auto* layout = new QVBoxLayout(tsMonitoring);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  layout->addWidget(Chart1, 3);
  layout->addWidget(Chart3, 2);
  PageControl1->addTab(tsMonitoring, LangText(u"tf.tab1", QStringLiteral("Настройки ЭКГ")));
}

void TfmTraining::BuildMediaTab() {
  ChartBarRR = new TBarChart(this);
  ChartBarRR->setObjectName(QStringLiteral("ChartBarRR"));
  ChartBarRR->SetTitle(Chart3->Title());
  Chart5 = new TTimeChart(this);
  Chart5->setObjectName(QStringLiteral("Chart5"));
  SeriesECG = Chart5->AddLine(kEcgLineColor, 1.2);
  SeriesECGPoints = Chart5->AddPoints(kBeatMarkerColor, 5);
  Chart5->setFixedHeight(170);
  TTrainingSessionWindow::BuildMediaTab(ChartBarRR, {Chart5},
                                        LangText(u"tf.tab2", QStringLiteral("Медиа")));
}

void TfmTraining::BuildSetupPanel() {
  const TTrainingTexts& texts = TrainingTexts();
  // The amplitude of this window is always automatic: its edits stay hidden.
  auto* scaleForm = qobject_cast<QFormLayout*>(gbScale->layout());
  scaleForm->setRowVisible(cbScaleAuto, false);
  scaleForm->setRowVisible(edtScaleMin, false);
  scaleForm->setRowVisible(edtScaleMax, false);

  auto* gbRR = new QGroupBox(texts.LblRRScale.trimmed(), gbScale->parentWidget());
  gbRR->setObjectName(QStringLiteral("gbRRScale"));
  edtRRMin = AddSpin(gbRR, "edtRRMin", texts.LblRRScaleMin, -10000, 10000);
  edtRRMax = AddSpin(gbRR, "edtRRMax", texts.LblRRScaleMax, -10000, 10000);
  edtRRTime = AddSpin(gbRR, "edtRRTime", texts.LblTimeScale, 1, 3600);
  for (QSpinBox* edit : {edtRRMin, edtRRMax, edtRRTime}) {
    connect(edit, &QSpinBox::valueChanged, this, [this] {
      if (!IsScaleSetup) {
        ScaleChanged();
      }
    });
  }
  SetupPanel()->insertWidget(2, gbRR);
}

unsigned TfmTraining::SettingsKeys() const {
  return TEcgSessionWindow::SettingsKeys() | kRRTimeKey;
}

void TfmTraining::SettingsToEdits(const TSessionSettings& settings) {
  TEcgSessionWindow::SettingsToEdits(settings);
  IsScaleSetup = true;
  edtRRTime->setValue(Rounded(settings.ScaleTime2));
  IsScaleSetup = false;
}

void TfmTraining::EditsToSettings(TSessionSettings& settings) const {
  TEcgSessionWindow::EditsToSettings(settings);
  settings.ScaleTime2 = edtRRTime->value();
}

void TfmTraining::ScaleChanged() {
  Sinterval = SecondsToDays(edtScaleInterval->value());
  SInterval2 = SecondsToDays(edtRRTime->value());
  for (TTimeChart* chart : {Chart1, Chart5}) {
    chart->SetValueRange(edtScaleMin->value(), edtScaleMax->value());
  }
  Chart3->SetValueRange(edtRRMin->value(), edtRRMax->value());
  ChartBarRR->SetValueRange(edtRRMin->value(), edtRRMax->value());
  const double ecgMin = Chart1->TimeMin();
  Chart1->SetTimeRange(ecgMin, Sinterval);
  Chart5->SetTimeRange(ecgMin, Sinterval);
  Chart3->SetTimeRange(Chart3->TimeMin(), SInterval2);
  for (TChartWidget* chart :
       std::initializer_list<TChartWidget*>{Chart1, Chart3, Chart5, ChartBarRR}) {
    chart->RequestReplot();
  }
}

void TfmTraining::BeginCourse(const QString& ID, const QString& TimeLimit, float SesLevel) {
  TTrainingSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.WithEcg = Cfg.IsEcgConfigured();
  setup.Level = SesLevel;
  setup.MaxTime = DurationToSeconds(NormalizeDuration(TimeLimit));
  Engine.BeginCourse(setup, Pictures.Stages());
}

void TfmTraining::ResetSessionDisplay() {
  ResetClock(Engine.Setup.MaxTime);
  ResetCharts();
}

void TfmTraining::SetRRAxis(const TThreshold& axis) {
  IsScaleSetup = true;
  edtRRMin->setValue(Rounded(axis.RRMin));
  edtRRMax->setValue(Rounded(axis.RRMax));
  IsScaleSetup = false;
  ScaleChanged();
}

void TfmTraining::ResetCharts() {
  SetEcgTitle(0);
  for (int series : {Series1, Series2}) {
    Chart1->Clear(series);
  }
  Chart5->Clear(SeriesECG);
  Chart5->Clear(SeriesECGPoints);
  Chart3->Clear(SeriesRR);
  Chart3->Clear(SeriesRRpoint);
  ChartBarRR->SetValue(0);
  Chart1->SetTimeRange(0, Sinterval);
  Chart5->SetTimeRange(0, Sinterval);
  Chart3->SetTimeRange(0, SInterval2);
}

bool TfmTraining::ProcessSample(const TSourceItem& sample) {
  const TSampleOutcome o = Engine.Process(sample);
  if (o.Rebased) {
    ResetCharts();
  }
  if (o.Ended) {
    SessionEnded(Engine.IsCourseOver());
    return false;
  }
  const double tDays = SecondsToDays(o.T);
  if (o.HasBeat) {
    BeatSound();
    BeatMarker(o.BeatT, o.RValue);
    Chart5->Append(SeriesECGPoints, SecondsToDays(o.BeatT), o.RValue);
    SetEcgTitle(o.RR);
  }
  ChartBarRR->SetValue(o.Smoothed);
  // The smoothed RR changes slowly: a point every 20 ms draws the same curve as one per
  // sample, at a tenth of the repaint cost.
  if (++RRPointSkip >= kRRPointEvery) {
    RRPointSkip = 0;
    Chart3->Append(SeriesRR, tDays, o.Smoothed);
  }
  Chart3->SetOnlyPoint(SeriesRRpoint, tDays, o.Smoothed);
  Chart5->Append(SeriesECG, tDays, o.Value);
  SweepPoint(o.T, o.Value);
  if (tDays > Chart3->TimeMax()) {
    Chart3->KeepLast(SeriesRR);
    Chart3->SetTimeRange(Chart3->TimeMax(), SInterval2);
  }
  return true;
}

void TfmTraining::PageTurned() {
  Chart5->SetTimeRange(Chart1->TimeMin(), Sinterval);
  Chart5->Clear(SeriesECG);
  Chart5->Clear(SeriesECGPoints);
}

void TfmTraining::AfterTick() {
  const TTrainingEngine::TTickFeedback f = Engine.AfterTick();
  // Only a tick that read samples changes what the participant sees.
  if (f.Changed) {
    ShowFeedback(f);
    if (IsRecorded) {
      UpdateClock(Engine.Elapsed());
    }
  }
  ShowRecorderProblem(Engine.Recorder);
  for (TChartWidget* chart :
       std::initializer_list<TChartWidget*>{Chart1, Chart3, Chart5, ChartBarRR}) {
    chart->RequestReplot();
  }
}

}  // namespace velmora
