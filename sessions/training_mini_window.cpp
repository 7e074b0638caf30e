#include "sessions/training_mini_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "platform/charts/beat_bars_chart.h"
#include "platform/charts/chart_style.h"
#include "platform/charts/draggable_line.h"
#include "sessions/flower_view.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_common.h"
#include "storage/lang.h"

namespace velmora {
namespace {

// Beats of the media tab's bar chart: its axis is 0 .. 20.
constexpr double kBlockBeats = 20;

// The small status light of the media tab: green at or above the threshold, grey below.
QPixmap StatusLight(bool green) {
  const int side = 40;
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = green ? kRRLineColor : QColor(0xb0, 0xb8, 0xc0);
  painter.setPen(QPen(colour.darker(120), 2));
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(3, 3, side - 6, side - 6));
  return pixmap;
}

}  // namespace

TfmTrainingMini::TfmTrainingMini(const TSessionConfig& config, TfmSesMessage* message,
                                 QWidget* parent)
    : TMiniSessionWindow(config, parent), Message(message) {
  setObjectName(QStringLiteral("fmTrainingMini"));
  setWindowTitle(LangText(u"tf_mini.caption", QStringLiteral("Биоуправление")));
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

  tsMonitoring = new QWidget(PageControl1);
  tsMonitoring->setObjectName(QStringLiteral("tsMonitoring"));
  Chart1->setParent(tsMonitoring);
  SetRhythmTexts(LangText(u"tf_mini.chart_ecg.tt", QStringLiteral("Ритмограмма")),
                 LangText(u"tf_mini.chart_ecg.lt", QStringLiteral("RR, мс")),
                 LangText(u"tf_mini.chart_ecg.bt", QStringLiteral("Удары")));
  ChartThreshRR1 = new TDraggableLine(Chart1, kThresholdColor);
  ChartThreshRR1->setObjectName(QStringLiteral("ChartThreshRR1"));
  connect(ChartThreshRR1, &TDraggableLine::DragFinished, this,
          [this](double value) { SetThreshold(static_cast<float>(value)); });
  auto* monitoring = new QVBoxLayout(tsMonitoring);
  monitoring->setContentsMargins(6, 6, 6, 6);
  monitoring->addWidget(Chart1);
  PageControl1->addTab(tsMonitoring, LangText(u"tf_mini.tab1", QStringLiteral("Настройки ЭКГ")));
  BuildMediaTab();

  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);
  connect(Timer2, &QTimer::timeout, this, &TfmTrainingMini::CountdownTick);
}

TfmTrainingMini::~TfmTrainingMini() = default;

void TfmTrainingMini::BuildMediaTab() {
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
  ImgRoseGreen->setPixmap(StatusLight(true));
  ImgRoseGray = new QLabel(side);
  ImgRoseGray->setObjectName(QStringLiteral("ImgRoseGray"));
  ImgRoseGray->setPixmap(StatusLight(false));
  ImgRoseGreen->hide();
  auto* status = new QHBoxLayout;
  status->addStretch();
  status->addWidget(ImgRoseGreen);
  status->addWidget(ImgRoseGray);
  status->addStretch();

  ChartBarRR = new TBeatBarsChart(side);
  ChartBarRR->setObjectName(QStringLiteral("ChartBarRR"));
  ChartBarRR->SetTitle(Chart1->Title());
  ChartBarRR->SetKeyRange(0, kBlockBeats);
  ChartThreshRR2 = new TDraggableLine(ChartBarRR, kThresholdColor);
  ChartThreshRR2->setObjectName(QStringLiteral("ChartThreshRR2"));
  connect(ChartThreshRR2, &TDraggableLine::DragFinished, this,
          [this](double value) { SetThreshold(static_cast<float>(value)); });

  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(12, 16, 12, 12);
  sideLayout->setSpacing(8);
  sideLayout->addWidget(LFlowersCnt);
  sideLayout->addWidget(flowersLabel);
  sideLayout->addSpacing(6);
  sideLayout->addLayout(status);
  sideLayout->addWidget(ChartBarRR, 1);

  auto* layout = new QHBoxLayout(tsMedia);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PaintBox1, 1);
  layout->addWidget(side);
  PageControl1->addTab(tsMedia, LangText(u"tf_mini.tab2", QStringLiteral("Медиа")));
  if (!Pictures.Problem().isEmpty()) {
    SetNotice(QStringLiteral("pictures"),
              LangText(u"tf.flower_missing", QStringLiteral("Картинки цветка не найдены: %1"))
                  .arg(Pictures.Problem()));
  }
}

bool TfmTrainingMini::Begin(const QString& ID, const QString&, const QString&, float) {
  pSetup->hide();
  DeleteRecordFiles(ID + QStringLiteral("*.bfd"));
  IsRecorded = false;
  SetPage(kMiniPageBeats);
  ChartBarRR->SetKeyRange(0, kBlockBeats);
  Engine.BeginCourse(ID, OwnerName, Pictures.Stages());
  LFlowersCnt->setText(QStringLiteral("0"));
  Countdown.Stop();
  Timer2->stop();
  // LoadSettings before the first session, so that its RR axis overrides the loaded one.
  if (!CreateAndOpenDevice()) {
    return false;
  }
  NewSession(1);
  return true;
}

bool TfmTrainingMini::Finish() {
  Timer2->stop();
  Countdown.Stop();
  DestroyDevice();
  return QFile::exists(SessionPrefix(Engine.SID, 1) + QStringLiteral("RR.bfd"));
}

bool TfmTrainingMini::Execute(const QString& ID, const QString& TimeLimit,
                              const QString& BaseTimelimit, float SesLevel) {
  if (Begin(ID, TimeLimit, BaseTimelimit, SesLevel)) {
    RunModal();
  }
  return Finish();
}

void TfmTrainingMini::NewSession(int n) {
  const TThreshold axis = Engine.NewSession(n);
  IsRecorded = false;
  ShowStartIdle();
  ClearGraph();
  ClearGraph2();
  sLabelFX11->setText(SessionCaption(n, 0));
  PageControl1->setTabVisible(1, n > 1);
  ShowThresholdLines(n > 1);
  PaintBox1->SetStage(0);
  SetRRAxis(axis);
  if (n > 1) {
    SetThreshold(Engine.ThresholdRR);
  }
}

void TfmTrainingMini::SetRRAxis(const TThreshold& axis) {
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
  Page2.Reset(ChartBarRR->KeyMax());
  ChartBarRR->ResetBars(Page2.BarCount());
}

void TfmTrainingMini::SetThreshold(float value) {
  Engine.SetThreshold(value);
  ChartThreshRR1->SetValue(value);
  ChartThreshRR2->SetValue(value);
  Chart1->RequestReplot();
  ChartBarRR->RequestReplot();
}

void TfmTrainingMini::ShowThresholdLines(bool on) {
  ChartThreshRR1->SetVisible(on);
  ChartThreshRR2->SetVisible(on);
}

bool TfmTrainingMini::SkipTick() {
  return Message->IsVisible;
}

bool TfmTrainingMini::ProcessBeat(const TPulseBeat& beat) {
  BeatSound();
  Engine.Process(beat);
  ChartBarRR->SetBar(Page2.Add(), beat.RR);
  if (Page2.Full()) {
    ClearGraph2();
  }
  if (FillRhythm(beat.RR)) {
    if (Engine.IsRecorded) {
      SessionEnded();  // the 301st recorded beat was the session's last
      return false;
    }
    ClearGraph();
  }
  return true;
}

void TfmTrainingMini::SessionEnded() {
  IsRecorded = false;
  const bool last = Engine.EndSession();
  ShowRecorderProblem(Engine.Recorder);
  if (last) {
    RequestClose();
    return;
  }
  NewSession(Engine.SessionNo);
  Message->ShowMessage();
}

void TfmTrainingMini::AfterTick() {
  const TTrainingMiniEngine::TTickFeedback f = Engine.AfterTick(RR_Num());
  ImgRoseGreen->setVisible(f.Green);
  ImgRoseGray->setVisible(!f.Green);
  if (f.ShowThreshold) {
    SetThreshold(Engine.LastThreshold.ThresholdRR);
    SetRRAxis(Engine.LastThreshold);
    PageControl1->setTabVisible(1, true);
    ShowThresholdLines(true);
    PageControl1->setCurrentWidget(tsMedia);
  }
  if (f.PictureChanged) {
    PaintBox1->SetStage(Engine.Flower.GameRoseIndex);
    LFlowersCnt->setText(QString::number(Engine.Flower.GameFlowers));
  }
  ShowRecorderProblem(Engine.Recorder);
  ChartBarRR->RequestReplot();
}

void TfmTrainingMini::StartClicked() {
  if (IsRecorded) {
    close();
    return;
  }
  if (Countdown.Start(5)) {
    ShowStartCountdown(Countdown.Count);
    Timer2->start();
  }
}

void TfmTrainingMini::CountdownTick() {
  const bool done = Countdown.Step();
  ShowStartCountdown(Countdown.Count);
  if (!done) {
    return;
  }
  Timer2->stop();
  IsRecorded = true;
  Engine.StartRecording();
  // A fixed text here, whatever the language: the pulse-sensor training has always shown it.
  ShowStartRecording(QStringLiteral("Прервать"));
  ClearGraph();
  ClearGraph2();
}

void TfmTrainingMini::CloseSession() {
  Timer2->stop();
  Countdown.Stop();
  TMiniSessionWindow::CloseSession();
  Engine.StopRecording();
}

}  // namespace velmora
