#include "sessions/training_window.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "platform/charts/bar_chart.h"
#include "platform/charts/chart_style.h"
#include "platform/charts/draggable_line.h"
#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "sessions/flower_view.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_common.h"
#include "storage/lang.h"

namespace velmora {
namespace {

int Rounded(double value) {
  return static_cast<int>(std::lround(value));
}

// The small status rose: the full-grown flower, in colour or in grey.
QPixmap StatusPicture(const TFlowerPictures& pictures, bool green) {
  const int side = 96;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (pictures.Stages() > 0) {
    // The grown flower over its background, cut to a circle around the bloom.
    QImage full = pictures.Background().scaled(pictures.Stage(pictures.Stages() - 1).size());
    QPainter compose(&full);
    compose.drawImage(0, 0, pictures.Stage(pictures.Stages() - 1));
    compose.end();
    const int crop = full.height() * 2 / 3;
    const QImage scaled = full.copy((full.width() - crop) / 2, full.height() / 10, crop, crop)
                              .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.setClipPath([&] {
      QPainterPath path;
      path.addEllipse(QRectF(2, 2, side - 4, side - 4));
      return path;
    }());
    painter.drawImage(QPointF((side - scaled.width()) / 2.0, (side - scaled.height()) / 2.0),
                      scaled);
    painter.setClipping(false);
  } else {
    painter.setBrush(QColor(0x2e, 0x8b, 0x57));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(8, 8, side - 16, side - 16));
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(green ? QColor(0x2e, 0x8b, 0x57) : QColor(0x9a, 0xa3, 0xad), 4));
  painter.drawEllipse(QRectF(2, 2, side - 4, side - 4));
  painter.end();
  if (!green) {
    image = image.convertToFormat(QImage::Format_Grayscale8)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Grey conversion drops the transparency; keep the round shape.
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    maskPainter.setBrush(Qt::black);
    maskPainter.setPen(Qt::NoPen);
    maskPainter.drawEllipse(QRectF(0, 0, side, side));
    maskPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    maskPainter.drawImage(0, 0, image);
    maskPainter.end();
    image = mask;
  }
  return QPixmap::fromImage(image);
}

}  // namespace

TfmTraining::TfmTraining(const TSessionConfig& config, TfmSesMessage* message, QWidget* parent)
    : TEcgSessionWindow(config, parent), Message(message) {
  setObjectName(QStringLiteral("fmTraining"));
  setWindowTitle(LangText(u"tf.caption", QStringLiteral("ЭКГ")));
  if (!Message) {
    Message = new TfmSesMessage(this);
  }
  sLabelFX11 = Header();
  sLabelFX11->show();
  Pictures.Load(Cfg.PicsFolder());

  PageControl1 = new QTabWidget(Content());
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setDocumentMode(true);
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  BuildMonitoringTab();
  BuildMediaTab();
  BuildSetupPanel();

  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);
  connect(Timer2, &QTimer::timeout, this, &TfmTraining::CountdownTick);
}

TfmTraining::~TfmTraining() = default;

void TfmTraining::BuildMonitoringTab() {
  tsMonitoring = new QWidget(PageControl1);
  tsMonitoring->setObjectName(QStringLiteral("tsMonitoring"));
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
  ChartThreshRR1 = new TDraggableLine(Chart3, kThresholdColor);
  ChartThreshRR1->setObjectName(QStringLiteral("ChartThreshRR1"));
  connect(ChartThreshRR1, &TDraggableLine::DragFinished, this,
          [this](double value) { SetThreshold(static_cast<float>(value)); });
  auto* layout = new QVBoxLayout(tsMonitoring);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  layout->addWidget(Chart1, 3);
  layout->addWidget(Chart3, 2);
  PageControl1->addTab(tsMonitoring, LangText(u"tf.tab1", QStringLiteral("Настройки ЭКГ")));
}

void TfmTraining::BuildMediaTab() {
  tsMedia = new QWidget(PageControl1);
  tsMedia->setObjectName(QStringLiteral("tsMedia"));
  PaintBox1 = new TFlowerView(Pictures, tsMedia);

  auto* side = new QWidget(tsMedia);
  side->setObjectName(QStringLiteral("pMediaSide"));
  side->setFixedWidth(300);
  LFlowersCnt = new QLabel(QStringLiteral("0"), side);
  LFlowersCnt->setObjectName(QStringLiteral("LFlowersCnt"));
  LFlowersCnt->setAlignment(Qt::AlignCenter);
  auto* flowersLabel = new QLabel(TrainingTexts().LblFlowers, side);
  flowersLabel->setObjectName(QStringLiteral("lFlowers"));
  flowersLabel->setAlignment(Qt::AlignCenter);
  ImgRoseGreen = new QLabel(side);
  ImgRoseGreen->setObjectName(QStringLiteral("ImgRoseGreen"));
  ImgRoseGray = new QLabel(side);
  ImgRoseGray->setObjectName(QStringLiteral("ImgRoseGray"));
  MakeStatusPictures();
  auto* status = new QHBoxLayout;
  status->addStretch();
  status->addWidget(ImgRoseGreen);
  status->addWidget(ImgRoseGray);
  status->addStretch();
  ImgRoseGreen->hide();

  ChartBarRR = new TBarChart(side);
  ChartBarRR->setObjectName(QStringLiteral("ChartBarRR"));
  ChartBarRR->SetTitle(Chart3->Title());
  ChartThreshRR2 = new TDraggableLine(ChartBarRR, kThresholdColor);
  ChartThreshRR2->setObjectName(QStringLiteral("ChartThreshRR2"));
  connect(ChartThreshRR2, &TDraggableLine::DragFinished, this,
          [this](double value) { SetThreshold(static_cast<float>(value)); });
  Chart5 = new TTimeChart(side);
  Chart5->setObjectName(QStringLiteral("Chart5"));
  SeriesECG = Chart5->AddLine(kEcgLineColor, 1.2);
  SeriesECGPoints = Chart5->AddPoints(kBeatMarkerColor, 5);
  Chart5->setFixedHeight(170);

  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(12, 16, 12, 12);
  sideLayout->setSpacing(8);
  sideLayout->addWidget(LFlowersCnt);
  sideLayout->addWidget(flowersLabel);
  sideLayout->addSpacing(6);
  sideLayout->addLayout(status);
  sideLayout->addWidget(ChartBarRR, 1);
  sideLayout->addWidget(Chart5);

  auto* layout = new QHBoxLayout(tsMedia);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PaintBox1, 1);
  layout->addWidget(side);
  PageControl1->addTab(tsMedia, LangText(u"tf.tab2", QStringLiteral("Медиа")));

  if (!Pictures.Problem().isEmpty()) {
    SetNotice(QStringLiteral("pictures"),
              LangText(u"tf.flower_missing", QStringLiteral("Картинки цветка не найдены: %1"))
                  .arg(Pictures.Problem()));
  }
}

void TfmTraining::MakeStatusPictures() {
  ImgRoseGreen->setPixmap(StatusPicture(Pictures, true));
  ImgRoseGray->setPixmap(StatusPicture(Pictures, false));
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

bool TfmTraining::Begin(const QString& ID, const QString& TimeLimit, const QString&,
                        float SesLevel) {
  // The message must be a child of this modal window, or this window's modality would
  // block its close button.
  if (Message->parentWidget() != this) {
    Message->setParent(this, Message->windowFlags());
  }
  pSetup->hide();
  DeleteRecordFiles(ID + QStringLiteral("*.bfd"));
  IsRecorded = false;
  TTrainingSetup setup;
  setup.SID = ID;
  setup.OwnerName = OwnerName;
  setup.WithEcg = Cfg.IsEcgConfigured();
  setup.Level = SesLevel;
  setup.MaxTime = DurationToSeconds(NormalizeDuration(TimeLimit));
  Engine.BeginCourse(setup, Pictures.Stages());
  ShowFlowerCount();
  Countdown.Stop();
  Timer2->stop();
  SetNotice(QStringLiteral("record"), QString());
  // LoadSettings before the first session, so that its RR axis overrides the loaded one.
  if (!CreateAndOpenDevice()) {
    return false;
  }
  NewSession(1);
  return true;
}

bool TfmTraining::Finish() {
  Timer2->stop();
  Countdown.Stop();
  DestroyDevice();
  return QFile::exists(SessionPrefix(Engine.Setup.SID, 1) + QStringLiteral("ECG.bfd"));
}

bool TfmTraining::Execute(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
                          float SesLevel) {
  if (Begin(ID, TimeLimit, BaseTimelimit, SesLevel)) {
    RunModal();
  }
  return Finish();
}

void TfmTraining::NewSession(int n) {
  const TThreshold axis = Engine.NewSession(n);
  IsRecorded = false;
  ResetClock(Engine.Setup.MaxTime);
  ShowStartIdle();
  ResetCharts();
  sLabelFX11->setText(SessionCaption(n, 0));
  PageControl1->setTabVisible(1, n > 1);
  ShowThresholdLines(n > 1);
  PaintBox1->SetStage(0);
  IsScaleSetup = true;
  edtRRMin->setValue(Rounded(axis.RRMin));
  edtRRMax->setValue(Rounded(axis.RRMax));
  IsScaleSetup = false;
  ScaleChanged();
  if (n > 1) {
    SetThreshold(Engine.ThresholdRR);
  }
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

void TfmTraining::SetThreshold(float value) {
  Engine.SetThreshold(value);
  ChartThreshRR1->SetValue(value);
  ChartThreshRR2->SetValue(value);
  Chart3->RequestReplot();
  ChartBarRR->RequestReplot();
}

void TfmTraining::ShowThresholdLines(bool on) {
  ChartThreshRR1->SetVisible(on);
  ChartThreshRR2->SetVisible(on);
}

void TfmTraining::ShowFlowerCount() {
  LFlowersCnt->setText(QString::number(Engine.Flower.GameFlowers));
}

bool TfmTraining::SkipTick() {
  return Message->IsVisible;
}

bool TfmTraining::ProcessSample(const TEcgSample& sample) {
  const TSampleOutcome o = Engine.Process(sample);
  if (o.Rebased) {
    ResetCharts();
  }
  if (o.Ended) {
    SessionEnded();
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

void TfmTraining::SessionEnded() {
  IsRecorded = false;
  ShowRecorderProblem(Engine.Recorder);
  if (Engine.IsCourseOver()) {
    RequestClose();
    return;
  }
  NewSession(Engine.SessionNo);
  Message->ShowMessage();
}

void TfmTraining::AfterTick() {
  const TTrainingEngine::TTickFeedback f = Engine.AfterTick();
  if (f.Changed) {
    ImgRoseGreen->setVisible(f.Green);
    ImgRoseGray->setVisible(!f.Green);
    if (f.ShowThreshold) {
      const TThreshold& axis = Engine.LastThreshold;
      SetThreshold(axis.ThresholdRR);
      IsScaleSetup = true;
      edtRRMin->setValue(Rounded(axis.RRMin));
      edtRRMax->setValue(Rounded(axis.RRMax));
      IsScaleSetup = false;
      ScaleChanged();
      PageControl1->setTabVisible(1, true);
      ShowThresholdLines(true);
      PageControl1->setCurrentWidget(tsMedia);
    }
    if (f.PictureChanged) {
      PaintBox1->SetStage(Engine.Flower.GameRoseIndex);
      ShowFlowerCount();
    }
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

void TfmTraining::StartClicked() {
  if (IsRecorded) {
    close();
    return;
  }
  if (Countdown.Start(5)) {
    ShowStartCountdown(Countdown.Count);
    Timer2->start();
  }
}

void TfmTraining::CountdownTick() {
  const bool done = Countdown.Step();
  ShowStartCountdown(Countdown.Count);
  if (done) {
    Timer2->stop();
    Engine.StartRecording();
    IsRecorded = true;
    ShowStartRecording(TrainingTexts().BtnStart2);
  }
}

void TfmTraining::CloseSession() {
  Timer2->stop();
  Countdown.Stop();
  Engine.StopRecording();
  IsRecorded = false;
  TEcgSessionWindow::CloseSession();
}

}  // namespace velmora
