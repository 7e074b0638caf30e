#pragma once

// What both biofeedback training windows (`TfmTraining` on the ECG recorder,
// `TfmTrainingMini` on the pulse sensor) share on top of their device's session base: the
// six-session course (Execute, NewSession, end of session with its message), the start
// countdown (`Timer2`), the two draggable threshold lines, the media tab with the flower,
// its counter and the status roses, and the feedback of each tick. A window states only
// its charts and how its engine is fed.

#include <QFile>
#include <QLabel>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <initializer_list>
#include <vector>

#include "examination/examination_layout.h"
#include "platform/charts/chart_style.h"
#include "platform/charts/chart_widget.h"
#include "platform/charts/draggable_line.h"
#include "sessions/core/session_recorder.h"
#include "sessions/core/time_base.h"
#include "sessions/core/training_common.h"
#include "sessions/core/training_course.h"
#include "sessions/flower_pictures.h"
#include "sessions/flower_view.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/session_config.h"
#include "storage/lang.h"

namespace velmora {

namespace training_window {

// The widgets of the media tab: the flower (`PaintBox1`) and a side column with the
// counter (`LFlowersCnt`), its label, the two status roses (`ImgRoseGreen`,
// `ImgRoseGray`, the green one hidden) and the given charts, the first one stretched.
struct TMediaTab {
  QWidget* Tab = nullptr;
  TFlowerView* PaintBox1 = nullptr;
  QLabel* LFlowersCnt = nullptr;
  QLabel* ImgRoseGreen = nullptr;
  QLabel* ImgRoseGray = nullptr;
};
TMediaTab BuildMediaTab(QTabWidget* pages, const TFlowerPictures& pictures,
                        const std::vector<QWidget*>& sideCharts);

// The pages (`PageControl1`) filling the window's content area, the monitoring page
// (`tsMonitoring`) still empty.
QTabWidget* BuildPages(QWidget* content, QWidget** monitoring);

}  // namespace training_window

// `Base` is the device's session base (TEcgSessionWindow or TMiniSessionWindow);
// `TEngine` the course's engine, a TTrainingCourse.
template <typename Base, typename TEngine>
class TTrainingSessionWindow : public Base {
 public:
  // message: the end-of-session message shared by the training windows (null: own one).
  TTrainingSessionWindow(const TSessionConfig& config, TfmSesMessage* message, QWidget* parent)
      : Base(config, parent), Message(message) {
    if (!Message) {
      Message = new TfmSesMessage(this);
    }
    sLabelFX11 = this->Header();
    sLabelFX11->show();
    Pictures.Load(this->Cfg.PicsFolder());
    PageControl1 = training_window::BuildPages(this->Content(), &tsMonitoring);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    QObject::connect(Timer2, &QTimer::timeout, this, [this] { CountdownTick(); });
  }

  // Runs the training modally; true when the course created its first record file
  // (RecordName() of session 1).
  bool Execute(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
               float SesLevel) {
    if (Begin(ID, TimeLimit, BaseTimelimit, SesLevel)) {
      this->RunModal();
    }
    return Finish();
  }
  // Execute in two halves, for tests that drive the ticks themselves: Begin runs the
  // steps up to showing the window (false: the device did not open); Finish gives the
  // result and destroys the device once the window was closed.
  bool Begin(const QString& ID, const QString& TimeLimit, const QString&, float SesLevel) {
    // The message must be a child of this modal window, or this window's modality would
    // block its close button.
    if (Message->parentWidget() != this) {
      Message->setParent(this, Message->windowFlags());
    }
    this->pSetup->hide();
    // Earlier record files stay: deleting them is the operator's decision, asked for
    // before a session window opens.
    this->IsRecorded = false;
    CourseID = ID;
    BeginCourse(ID, TimeLimit, SesLevel);
    ShowFlowerCount();
    Countdown.Stop();
    Timer2->stop();
    this->SetNotice(QStringLiteral("record"), QString());
    // LoadSettings before the first session, so that its RR axis overrides the loaded one.
    if (!this->CreateAndOpenDevice()) {
      return false;
    }
    NewSession(1);
    return true;
  }
  bool Finish() {
    Timer2->stop();
    Countdown.Stop();
    this->DestroyDevice();
    // What the course wrote, not what the folder holds (earlier files may lie there).
    return Engine.Recorder.AllFiles().contains(StagePrefix(CourseID, 1) +
                                               QLatin1String(RecordName()));
  }

  // One step of the start countdown (`Timer2`).
  void CountdownTick() {
    const bool done = Countdown.Step();
    this->ShowStartCountdown(Countdown.Count);
    if (!done) {
      return;
    }
    Timer2->stop();
    Engine.StartRecording();
    this->IsRecorded = true;
    this->ShowStartRecording(TrainingTexts().BtnStart2);
    RecordingStarted();
  }
  // The operator dragged a threshold line (or the course set one): both lines follow.
  void SetThreshold(float value) {
    Engine.SetThreshold(value);
    for (TDraggableLine* line : {ChartThreshRR1, ChartThreshRR2}) {
      line->SetValue(value);
    }
    for (TChartWidget* chart : ThresholdCharts) {
      chart->RequestReplot();
    }
  }

  TEngine Engine;
  TFlowerPictures Pictures;
  TCountdown Countdown;

  QLabel* sLabelFX11 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsMonitoring = nullptr;
  QWidget* tsMedia = nullptr;
  TDraggableLine* ChartThreshRR1 = nullptr;
  TDraggableLine* ChartThreshRR2 = nullptr;
  TFlowerView* PaintBox1 = nullptr;
  QLabel* LFlowersCnt = nullptr;
  QLabel* ImgRoseGreen = nullptr;
  QLabel* ImgRoseGray = nullptr;
  QTimer* Timer2 = nullptr;
  TfmSesMessage* Message = nullptr;

 protected:
  // Begin's start of the course on the engine (and what the window resets with it).
  virtual void BeginCourse(const QString& ID, const QString& TimeLimit, float SesLevel) = 0;
  // NewSession's reset of the charts (and of the clock).
  virtual void ResetSessionDisplay() = 0;
  // The RR axis edits to the axis of a threshold, applied to the charts.
  virtual void SetRRAxis(const TThreshold& axis) = 0;
  // The record file whose presence after the course is Execute's result.
  virtual const char* RecordName() const = 0;
  virtual void RecordingStarted() {}

  // The monitoring page's threshold line (`ChartThreshRR1`) on `chart`, and the media
  // tab with `barChart` and its line (`ChartThreshRR2`) at the top of the side column.
  void AddMonitoringLine(TChartWidget* chart) {
    ChartThreshRR1 = AddThresholdLine(chart, "ChartThreshRR1");
  }
  void BuildMediaTab(TChartWidget* barChart, std::initializer_list<QWidget*> moreCharts,
                     const QString& tabText) {
    std::vector<QWidget*> charts{barChart};
    charts.insert(charts.end(), moreCharts);
    const training_window::TMediaTab media =
        training_window::BuildMediaTab(PageControl1, Pictures, charts);
    tsMedia = media.Tab;
    PaintBox1 = media.PaintBox1;
    LFlowersCnt = media.LFlowersCnt;
    ImgRoseGreen = media.ImgRoseGreen;
    ImgRoseGray = media.ImgRoseGray;
    PageControl1->addTab(tsMedia, tabText);
    ChartThreshRR2 = AddThresholdLine(barChart, "ChartThreshRR2");
    if (!Pictures.Problem().isEmpty()) {
      this->SetNotice(
          QStringLiteral("pictures"),
          LangText(u"tf.flower_missing", QStringLiteral("Картинки цветка не найдены: %1"))
              .arg(Pictures.Problem()));
    }
  }

  // Session n becomes the current one, idle; the media tab and the lines from session 2.
  void NewSession(int n) {
    const TThreshold axis = Engine.NewSession(n);
    this->IsRecorded = false;
    this->ShowStartIdle();
    ResetSessionDisplay();
    sLabelFX11->setText(SessionCaption(n, 0));
    PageControl1->setTabVisible(1, n > 1);
    ShowThresholdLines(n > 1);
    PaintBox1->SetStage(0);
    SetRRAxis(axis);
    if (n > 1) {
      SetThreshold(Engine.ThresholdRR);
    }
  }
  // The recording of a session ended: the window closes after the last one, else the
  // next session and the message.
  void SessionEnded(bool last) {
    this->IsRecorded = false;
    this->ShowRecorderProblem(Engine.Recorder);
    if (last) {
      this->RequestClose();
      return;
    }
    NewSession(Engine.SessionNo);
    Message->ShowMessage();
  }
  // A tick's feedback: the status roses; session 1's threshold just set (lines, axis, the
  // media tab brought to the front); a stage grown.
  template <typename Feedback>
  void ShowFeedback(const Feedback& f) {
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
      ShowFlowerCount();
    }
  }

  bool SkipTick() override { return Message->IsVisible; }
  void StartClicked() override {
    if (this->IsRecorded) {
      this->close();
      return;
    }
    if (Countdown.Start(5)) {
      this->ShowStartCountdown(Countdown.Count);
      Timer2->start();
    }
  }
  void CloseSession() override {
    Timer2->stop();
    Countdown.Stop();
    Engine.StopRecording();
    this->IsRecorded = false;
    Base::CloseSession();
  }

 private:
  TDraggableLine* AddThresholdLine(TChartWidget* chart, const char* name) {
    auto* line = new TDraggableLine(chart, kThresholdColor);
    line->setObjectName(QLatin1String(name));
    QObject::connect(line, &TDraggableLine::DragFinished, this,
                     [this](double value) { SetThreshold(static_cast<float>(value)); });
    ThresholdCharts.push_back(chart);
    return line;
  }
  void ShowThresholdLines(bool on) {
    ChartThreshRR1->SetVisible(on);
    ChartThreshRR2->SetVisible(on);
  }
  void ShowFlowerCount() { LFlowersCnt->setText(QString::number(Engine.Flower.GameFlowers)); }

  QString CourseID;
  std::vector<TChartWidget*> ThresholdCharts;
};

}  // namespace velmora
