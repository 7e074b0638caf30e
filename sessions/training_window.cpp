/*
 * Runs the biofeedback course on an ECG recorder or a beats-only sensor. The constructor builds
 * the charts for one of the two, and later code tells them apart by whether ChartBeatsRR or Chart3
 * exists. Begin hands a course engine to a session run and prepares the first session; the
 * countdown then starts the recording, items of the run are drawn by DrawItem, and its signals
 * lead to ShowFeedback and SessionEnded. Course_ is the shared state behind the threshold, the
 * session number and the flower.
 */
#include "sessions/training_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/charts/bar_chart.h"
#include "platform/charts/beat_bars_chart.h"
#include "platform/charts/chart_style.h"
#include "platform/charts/draggable_line.h"
#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "sessions/beats_panel.h"
#include "sessions/core/monitoring_engine.h"
#include "sessions/core/training_engine.h"
#include "sessions/core/training_mini_engine.h"
#include "sessions/ecg_sweep_panel.h"
#include "sessions/flower_view.h"
#include "sessions/training_media.h"
#include "storage/lang.h"

namespace velmora {
namespace {

// Rounds to the nearest integer, halves away from zero: 812.5 becomes 813, where a plain cast
// would give 812.
int Rounded(double value) {
  return static_cast<int>(std::lround(value));
}

// Beats of the media tab's bar chart with beats only: its axis is 0 .. 20.
constexpr double kBlockBeats = 20;

}  // namespace

TfmTraining::TfmTraining(const TSessionConfig& config, TfmSesMessage* message, QWidget* parent)
    : TSessionWindow(config, parent), Message(message) {
  // Without a shared message the window creates its own, as its child, so Qt deletes it with the
  // window.
  if (!Message) {
    Message = new TfmSesMessage(this);
  }
  sLabelFX11 = Header();
  sLabelFX11->show();
  Pictures.Load(Cfg.PicsFolder());
  PageControl1 = training_window::BuildPages(Content(), &tsMonitoring);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);
  connect(Timer2, &QTimer::timeout, this, &TfmTraining::CountdownTick);
  // The charts go onto the pages, so BuildPages has to come before this choice.
  if (Capabilities().HasEcg) {
    BuildEcgCharts();
  } else {
    BuildBeatCharts();
  }
  if (!Pictures.Problem().isEmpty()) {
    SetNotice(QStringLiteral("pictures"),
              LangText(u"tf.flower_missing", QStringLiteral("Картинки цветка не найдены: %1"))
                  .arg(Pictures.Problem()));
  }
}

TfmTraining::~TfmTraining() = default;

// Puts the sweep panel's ECG chart and the smoothed RR curve on the monitoring page, and a bar
// with a small ECG chart on the media tab. The RR edits are created here, because ScaleChanged and
// SetRRAxis work through them.
void TfmTraining::BuildEcgCharts() {
  const TTrainingTexts& texts = TrainingTexts();
  setObjectName(QStringLiteral("fmTraining"));
  setWindowTitle(LangText(u"tf.caption", QStringLiteral("ЭКГ")));
  TEcgSweepPanel* sweep = Sweep();
  sweep->SetAlwaysAuto();
  SetChartTexts(u"tf.chart_ecg", QStringLiteral("ЭКГ"), QStringLiteral("Амплитуда, мкВ"),
                QStringLiteral("Время, мин:сек.мс"));
  // The chart is moved to this page, but the sweep panel goes on drawing into it.
  sweep->Chart1->setParent(tsMonitoring);
  Chart3 = new TTimeChart(tsMonitoring);
  Chart3->setObjectName(QStringLiteral("Chart3"));
  Chart3->SetTitle(LangText(u"tf.chart_rr.tt", QStringLiteral("RR, мс")));
  Chart3->SetAxisTitles(LangText(u"tf.chart_rr.lt", QString()),
                        LangText(u"tf.chart_rr.bt", QStringLiteral("Время, мин:сек.мс")));
  SeriesRR = Chart3->AddLine(kRRLineColor, 2);
  SeriesRRpoint = Chart3->AddPoints(kRRLineColor.darker(130), 10);
  ChartThreshRR1 = AddThresholdLine(Chart3, "ChartThreshRR1");
  auto* layout = new QVBoxLayout(tsMonitoring);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  layout->addWidget(sweep->Chart1, 3);
  layout->addWidget(Chart3, 2);
  PageControl1->addTab(tsMonitoring, LangText(u"tf.tab1", QStringLiteral("Настройки ЭКГ")));

  ChartBarRR = new TBarChart(this);
  ChartBarRR->setObjectName(QStringLiteral("ChartBarRR"));
  ChartBarRR->SetTitle(Chart3->Title());
  Chart5 = new TTimeChart(this);
  Chart5->setObjectName(QStringLiteral("Chart5"));
  SeriesECG = Chart5->AddLine(kEcgLineColor, 1.2);
  SeriesECGPoints = Chart5->AddPoints(kBeatMarkerColor, 5);
  Chart5->setFixedHeight(170);
  BuildMediaTab(ChartBarRR, {Chart5}, LangText(u"tf.tab2", QStringLiteral("Медиа")));
  // The charts that AfterDraw and ScaleChanged repaint; a chart left out would not be refreshed
  // there.
  Charts = {sweep->Chart1, Chart3, Chart5, ChartBarRR};

  // The RR scale between the ECG scale and the detector.
  auto* gbRR = new QGroupBox(texts.LblRRScale.trimmed(), sweep->gbScale->parentWidget());
  gbRR->setObjectName(QStringLiteral("gbRRScale"));
  edtRRMin = AddSpin(gbRR, "edtRRMin", texts.LblRRScaleMin, -10000, 10000);
  edtRRMax = AddSpin(gbRR, "edtRRMax", texts.LblRRScaleMax, -10000, 10000);
  edtRRTime = AddSpin(gbRR, "edtRRTime", texts.LblTimeScale, 1, 3600);
  for (QSpinBox* edit : {edtRRMin, edtRRMax, edtRRTime}) {
    connect(edit, &QSpinBox::valueChanged, this, [this] {
      // While code fills the edits, IsScaleSetup is set and this handler stays quiet; otherwise
      // the charts would be rescaled with only some of the values in place.
      if (!IsScaleSetup) {
        ScaleChanged();
      }
    });
  }
  SetupPanel()->insertWidget(2, gbRR);
  connect(sweep, &TDevicePanel::ScaleChanged, this, &TfmTraining::ScaleChanged);
  // Chart5 shows the same time window as the sweep chart. When the sweep turns a page, Chart5
  // takes over the new start and drops the old trace and beat markers.
  connect(sweep, &TDevicePanel::PageTurned, this, [this] {
    Chart5->SetTimeRange(Sweep()->Chart1->TimeMin(), Sweep()->Sinterval);
    Chart5->Clear(SeriesECG);
    Chart5->Clear(SeriesECGPoints);
  });
}

// Beats-only counterpart of BuildEcgCharts. It creates neither Chart3, Chart5 nor ChartBarRR, so
// code shared by both devices must check before using them.
void TfmTraining::BuildBeatCharts() {
  setObjectName(QStringLiteral("fmTrainingMini"));
  setWindowTitle(LangText(u"tf_mini.caption", QStringLiteral("Биоуправление")));
  TBeatsPanel* beats = Beats();
  SetChartTexts(u"tf_mini.chart_ecg", QStringLiteral("Ритмограмма"), QStringLiteral("RR, мс"),
                QStringLiteral("Удары"));
  beats->Chart1->setParent(tsMonitoring);
  ChartThreshRR1 = AddThresholdLine(beats->Chart1, "ChartThreshRR1");
  auto* monitoring = new QVBoxLayout(tsMonitoring);
  monitoring->setContentsMargins(6, 6, 6, 6);
  monitoring->addWidget(beats->Chart1);
  PageControl1->addTab(tsMonitoring, LangText(u"tf_mini.tab1", QStringLiteral("Настройки ЭКГ")));

  ChartBeatsRR = new TBeatBarsChart(this);
  ChartBeatsRR->setObjectName(QStringLiteral("ChartBarRR"));
  ChartBeatsRR->SetTitle(beats->Chart1->Title());
  ChartBeatsRR->SetKeyRange(0, kBlockBeats);
  BuildMediaTab(ChartBeatsRR, {}, LangText(u"tf_mini.tab2", QStringLiteral("Медиа")));
  Charts = {beats->Chart1, ChartBeatsRR};
  // These edits belong to the beats panel, which reports their changes through its ScaleChanged
  // signal. No edtRRTime is made, as the axis counts beats and not time.
  edtRRMin = beats->edtRRMin;
  edtRRMax = beats->edtRRMax;
  connect(beats, &TDevicePanel::ScaleChanged, this, &TfmTraining::ScaleChanged);
  UseBeatProgress(kMonitoringPageBeats);  // a session is a page
}

// Adds a threshold line to a chart. Dragging it ends in SetThreshold, which moves both lines, and
// the chart is remembered so that SetThreshold can repaint it.
TDraggableLine* TfmTraining::AddThresholdLine(TChartWidget* chart, const char* name) {
  auto* line = new TDraggableLine(chart, kThresholdColor);
  line->setObjectName(QLatin1String(name));
  connect(line, &TDraggableLine::DragFinished, this,
          [this](double value) { SetThreshold(static_cast<float>(value)); });
  ThresholdCharts.push_back(chart);
  return line;
}

void TfmTraining::BuildMediaTab(TChartWidget* barChart, std::vector<QWidget*> charts,
                                const QString& text) {
  // The bar chart must come first, because the first chart in the list is the one that gets
  // stretched.
  charts.insert(charts.begin(), barChart);
  const training_window::TMediaTab media =
      training_window::BuildMediaTab(PageControl1, Pictures, charts);
  tsMedia = media.Tab;
  PaintBox1 = media.PaintBox1;
  LFlowersCnt = media.LFlowersCnt;
  ImgRoseGreen = media.ImgRoseGreen;
  ImgRoseGray = media.ImgRoseGray;
  PageControl1->addTab(tsMedia, text);
  ChartThreshRR2 = AddThresholdLine(barChart, "ChartThreshRR2");
}

unsigned TfmTraining::ExtraSettingsKeys() const {
  // The RR time scale takes part in the settings only when its edit exists, that is, with ECG.
  return edtRRTime ? unsigned{kRRTimeKey} : 0u;
}

void TfmTraining::ExtraSettingsToEdits(const TSessionSettings& settings) {
  if (edtRRTime) {
    // Blocks the edit's change handler, so loading a setting does not rescale the charts midway.
    IsScaleSetup = true;
    edtRRTime->setValue(Rounded(settings.ScaleTime2));
    IsScaleSetup = false;
  }
}

void TfmTraining::ExtraEditsToSettings(TSessionSettings& settings) const {
  if (edtRRTime) {
    settings.ScaleTime2 = edtRRTime->value();
  }
}

// Applies the scale edits to the charts. With beats only there is one value range to set here;
// with ECG the ECG scale goes to Chart5, and the RR scale to the curve and the bar.
void TfmTraining::ScaleChanged() {
  if (ChartBeatsRR) {
    ChartBeatsRR->SetValueRange(edtRRMin->value(), edtRRMax->value());
    ChartBeatsRR->RequestReplot();
    return;
  }
  TEcgSweepPanel* sweep = Sweep();
  // Chart times are in days, so 60 seconds become 60 / 86400, about 0.00069. This must be set
  // before Chart3 gets its range below.
  SInterval2 = SecondsToDays(edtRRTime->value());
  Chart5->SetValueRange(sweep->edtScaleMin->value(), sweep->edtScaleMax->value());
  Chart3->SetValueRange(edtRRMin->value(), edtRRMax->value());
  ChartBarRR->SetValueRange(edtRRMin->value(), edtRRMax->value());
  Chart5->SetTimeRange(sweep->Chart1->TimeMin(), sweep->Sinterval);
  // Keeps the left edge and changes only the width, so a new time scale does not jump to another
  // part of the recording.
  Chart3->SetTimeRange(Chart3->TimeMin(), SInterval2);
  for (TChartWidget* chart : Charts) {
    chart->RequestReplot();
  }
}

void TfmTraining::SetRRAxis(const TThreshold& axis) {
  // The beats panel sets its own edits; the code below does the same for the ECG case, applying
  // the axis once after both edits have changed.
  if (TBeatsPanel* beats = Beats()) {
    beats->SetRRRange(axis.RRMin, axis.RRMax);
    return;
  }
  IsScaleSetup = true;
  edtRRMin->setValue(Rounded(axis.RRMin));
  edtRRMax->setValue(Rounded(axis.RRMax));
  IsScaleSetup = false;
  ScaleChanged();
}

// Prepares the course up to the point where the window can be shown; false means the run could not
// begin. The order matters: the engine is set up first, then the run takes it over, then signals
// are connected, and only then is a session prepared.
bool TfmTraining::Begin(const QString& ID, const QString& TimeLimit, const QString&, float SesLevel,
                        int firstSession) {
  // The message must be a child of this modal window, or this window's modality would
  // block its close button.
  if (Message->parentWidget() != this) {
    Message->setParent(this, Message->windowFlags());
  }
  // Earlier record files stay: deleting them is the operator's decision, asked for before a
  // session window opens.
  IsRecorded = false;
  std::unique_ptr<TTrainingCourse> course;
  if (Capabilities().HasEcg) {
    TTrainingSetup setup;
    setup.SID = ID;
    setup.OwnerName = OwnerName;
    setup.WithEcg = Cfg.IsEcgConfigured();
    setup.Level = SesLevel;
    setup.MaxTime = DurationToSeconds(NormalizeDuration(TimeLimit));
    auto engine = std::make_unique<TTrainingEngine>();
    // Growth stages follow the number of loaded pictures, here and in the beats-only branch.
    engine->BeginCourse(setup, Pictures.Stages());
    course = std::move(engine);
  } else {
    auto engine = std::make_unique<TTrainingMiniEngine>();
    engine->BeginCourse(ID, OwnerName, Pictures.Stages());
    course = std::move(engine);
  }
  // A plain pointer for later use, taken before ownership moves to the run; it does not keep the
  // course alive.
  Course_ = course.get();
  ShowFlowerCount();
  Countdown.Stop();
  Timer2->stop();
  // The settings load before the first session, so that its RR axis overrides the loaded one.
  if (!BeginRun(std::move(course))) {
    return false;
  }
  // Run_ is set by BeginRun, so its signals cannot be connected any earlier.
  connect(Run_.get(), &TSessionRun::Feedback, this, &TfmTraining::ShowFeedback);
  connect(Run_.get(), &TSessionRun::StageEnded, this, &TfmTraining::SessionEnded);
  if (firstSession > 1) {
    // A continued course needs the intervals of the session before it: starting at session 3 loads
    // those recorded in session 2. This comes before NewSession, which returns the axis for that
    // session.
    Course_->ContinueAt(firstSession, RecordedIntervals(ID, firstSession - 1));
  }
  // Values below 1 start the course from session 1.
  NewSession(std::max(1, firstSession));
  return true;
}

bool TfmTraining::Finish() {
  // The countdown is stopped first, so that it cannot start a recording on a run that is being
  // finished.
  Timer2->stop();
  Countdown.Stop();
  return FinishRun().Recorded();
}

bool TfmTraining::Execute(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
                          float SesLevel, int firstSession) {
  if (Begin(ID, TimeLimit, BaseTimelimit, SesLevel, firstSession)) {
    RunModal();
  }
  return Finish();
}

// Separates three endings: nothing recorded, a course that ran to completion, and one stopped
// after it had recorded something.
TSessionEnd TfmTraining::RunSession(const TSessionRequest& r) {
  if (!Execute(r.ID, r.Time, r.BaseTime, r.Level, r.FirstSession)) {
    return TSessionEnd::NotRecorded;
  }
  return LastResult().Complete ? TSessionEnd::Complete : TSessionEnd::Interrupted;
}

void TfmTraining::CountdownTick() {
  const bool done = Countdown.Step();
  ShowStartCountdown(Countdown.Count);
  if (!done) {
    return;
  }
  // The timer repeats, so it must be stopped here or the next second would run this step again.
  Timer2->stop();
  Run_->StartRecording();
  IsRecorded = true;
  ShowStartRecording(TrainingTexts().BtnStart2);
  // The bar charts of beats start empty with the recording.
  Panel()->RecordingStarted();
  if (ChartBeatsRR) {
    // The participant's block of beats also drops its idle bars and begins with the recording.
    ClearGraph2();
  }
}

// Used both for a dragged line and for a threshold set by the course. The course gets the value
// first, then both lines follow it, whichever of them was moved. Needs a course, so it must not be
// called before Begin has created one.
void TfmTraining::SetThreshold(float value) {
  Course_->SetThreshold(value);
  for (TDraggableLine* line : {ChartThreshRR1, ChartThreshRR2}) {
    line->SetValue(value);
  }
  for (TChartWidget* chart : ThresholdCharts) {
    chart->RequestReplot();
  }
}

// Makes session n current and idle. The course goes first, since it returns the axis and sets the
// threshold that the rest of the method displays.
void TfmTraining::NewSession(int n) {
  const TThreshold axis = Course_->NewSession(n);
  IsRecorded = false;
  ShowStartIdle();
  // Only the ECG variant has Chart3, and with it a clock to reset.
  if (Chart3) {
    ResetClock(Course_->Setup.MaxTime);
  }
  ResetCharts();
  sLabelFX11->setText(SessionCaption(n, 0));
  // Index 1 is the media tab, as it is added after the monitoring page. In session 1 it stays
  // hidden until ShowFeedback receives the threshold.
  PageControl1->setTabVisible(1, n > 1);
  ShowThresholdLines(n > 1);
  PaintBox1->SetStage(0);
  ShowFlowerCount();  // each session counts its own flowers
  SetRRAxis(axis);
  if (n > 1) {
    SetThreshold(Course_->ThresholdRR);
  }
}

void TfmTraining::SessionEnded() {
  IsRecorded = false;
  // The course has already moved on to the next number when this is called. The new session is
  // prepared before the message appears, so the window behind it is up to date.
  NewSession(Course_->SessionNo);
  Message->ShowMessage();
}

// Shows the run's feedback; exactly one of the two roses is visible after it.
void TfmTraining::ShowFeedback(const TRunFeedback& f) {
  ImgRoseGreen->setVisible(f.Green);
  ImgRoseGray->setVisible(!f.Green);
  // Session 1 has just got its threshold: the lines and the axis take it before the media tab is
  // revealed and brought to the front.
  if (f.ShowThreshold) {
    SetThreshold(Course_->LastThreshold.ThresholdRR);
    SetRRAxis(Course_->LastThreshold);
    PageControl1->setTabVisible(1, true);
    ShowThresholdLines(true);
    PageControl1->setCurrentWidget(tsMedia);
  }
  if (f.PictureChanged) {
    PaintBox1->SetStage(f.Stage);
    ShowFlowerCount();
  }
  if (Chart3 && IsRecorded) {
    UpdateClock(Run_->Elapsed());
  }
}

void TfmTraining::ShowThresholdLines(bool on) {
  ChartThreshRR1->SetVisible(on);
  ChartThreshRR2->SetVisible(on);
}

void TfmTraining::ShowFlowerCount() {
  // The counter reads 0 as long as there is no course.
  LFlowersCnt->setText(QString::number(Course_ ? Course_->Flower.GameFlowers : 0));
}

// Empties the charts for a new session, and again when the time base restarts. The part after the
// early return touches charts that exist only with ECG.
void TfmTraining::ResetCharts() {
  Panel()->Restart();
  Panel()->ShowRR(0);
  if (ChartBeatsRR) {
    ClearGraph2();
    return;
  }
  Chart5->Clear(SeriesECG);
  Chart5->Clear(SeriesECGPoints);
  Chart3->Clear(SeriesRR);
  Chart3->Clear(SeriesRRpoint);
  ChartBarRR->SetValue(0);
  Chart5->SetTimeRange(0, Sweep()->Sinterval);
  Chart3->SetTimeRange(0, SInterval2);
}

void TfmTraining::ClearGraph2() {
  // The block is as long as the chart's axis, 20 beats, so changing the axis also changes the
  // block.
  Page2.Reset(ChartBeatsRR->KeyMax());
  ChartBeatsRR->ResetBars(Page2.BarCount());
}

// Draws one item of the run. With beats only, a beat adds a bar to the block of 20, and a full
// block starts over at once; with ECG, the item extends the curves at its own time.
void TfmTraining::DrawItem(const TSampleOutcome& o) {
  if (ChartBeatsRR) {
    if (o.HasBeat) {
      ChartBeatsRR->SetBar(Page2.Add(), o.RR);
      if (Page2.Full()) {
        ClearGraph2();
      }
    }
    Panel()->Draw(o);
    return;
  }
  // After a rebase, times count from a new zero; points drawn on the old time base would lie among
  // the new ones, so the charts are emptied first.
  if (o.Rebased) {
    ResetCharts();
  }
  if (o.Ended) {
    return;
  }
  const double tDays = SecondsToDays(o.T);
  if (o.HasBeat) {
    // The marker is placed at the beat's own time, which is given separately from the time of the
    // item that reports it.
    Chart5->Append(SeriesECGPoints, SecondsToDays(o.BeatT), o.RValue);
  }
  ChartBarRR->SetValue(o.Smoothed);
  // The smoothed RR changes slowly: a point every 20 ms draws the same curve as one per
  // sample, at a tenth of the repaint cost.
  if (++RRPointSkip >= kRRPointEvery) {
    RRPointSkip = 0;
    Chart3->Append(SeriesRR, tDays, o.Smoothed);
  }
  // The marker moves with every sample drawn, so the current value stays exact even where the
  // thinned curve has no new point yet.
  Chart3->SetOnlyPoint(SeriesRRpoint, tDays, o.Smoothed);
  Chart5->Append(SeriesECG, tDays, o.Value);
  Panel()->Draw(o);
  // Turns Chart3's page. The last point is kept so the curve continues from it, and the old right
  // edge becomes the new left one: with 60 s pages, 0 to 60 is followed by 60 to 120.
  if (tDays > Chart3->TimeMax()) {
    Chart3->KeepLast(SeriesRR);
    Chart3->SetTimeRange(Chart3->TimeMax(), SInterval2);
  }
}

// Repainting is requested here, after the items have been drawn, and not in DrawItem, which would
// ask for it once per item.
void TfmTraining::AfterDraw() {
  if (ChartBeatsRR) {
    // Count and elapsed time stay at 0 while idle, but the latest interval is shown in both
    // states.
    ShowBeatProgress(IsRecorded ? Run_->RecordedBeats() : 0, IsRecorded ? Run_->Elapsed() : 0,
                     Run_->LastRR());
  }
  for (TChartWidget* chart : Charts) {
    chart->RequestReplot();
  }
}

void TfmTraining::StartClicked() {
  // During a recording the button offers to stop the course, and a refusal leaves everything
  // running.
  if (IsRecorded) {
    if (ConfirmStop(LangText(u"tf.stop.course_question",
                             QStringLiteral("Остановить курс тренинга? Записанные сессии "
                                            "сохранятся; курс можно будет продолжить со "
                                            "следующей сессии.")))) {
      close();
    }
    return;
  }
  // Recording does not begin here but in CountdownTick, once the countdown is done. If Start
  // returns false, the display and the timer are left as they are.
  if (Countdown.Start(5)) {
    ShowStartCountdown(Countdown.Count);
    Timer2->start();
  }
}

// Stops the countdown before the base class closes the session, so that a pending tick cannot
// start a recording in a window that is going away.
void TfmTraining::CloseSession() {
  Timer2->stop();
  Countdown.Stop();
  IsRecorded = false;
  TSessionWindow::CloseSession();
}

}  // namespace velmora
