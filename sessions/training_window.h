#pragma once

// `TfmTraining`: biofeedback training, up to six sessions. The operator watches the device's
// chart on the first page; the participant sees a flower grow on the media tab while his
// rhythm stays at or above his threshold. The course is a TSessionRun whose mode the source's
// capabilities choose: with ECG (`fmTraining`) sessions of a chosen length on the smoothed
// RR, with its curve (`Chart3`), bar (`ChartBarRR`) and a small ECG (`Chart5`); with beats
// only (`fmTrainingMini`) sessions of one page on the latest interval, with the bars of the
// current block of 20 (`ChartBarRR`). The window draws the run's trace and feedback, runs
// the start countdown (`Timer2`) and the message between sessions, and forwards the threshold
// lines the operator drags.

#include <QString>
#include <vector>

#include "sessions/core/mini_rhythm_page.h"
#include "sessions/core/time_base.h"
#include "sessions/core/training_course.h"
#include "sessions/flower_pictures.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/session_window.h"

class QLabel;
class QTabWidget;
class QTimer;

namespace velmora {

class TBarChart;
class TBeatBarsChart;
class TChartWidget;
class TDraggableLine;
class TFlowerView;
class TTimeChart;

class TfmTraining : public TSessionWindow {
  Q_OBJECT

 public:
  // message: the end-of-session message (null: own one).
  explicit TfmTraining(const TSessionConfig& config, TfmSesMessage* message = nullptr,
                       QWidget* parent = nullptr);
  ~TfmTraining() override;

  // Runs the training modally; true when the course created its first record file. With
  // beats only TimeLimit and SesLevel are not used (a session is a page, the level 0.75).
  bool Execute(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
               float SesLevel, int firstSession = 1);
  // Execute in two halves, for tests that drive the ticks themselves: Begin runs the steps up
  // to showing the window (false: the device did not open); Finish gives the result once the
  // window was closed.
  // firstSession > 1 continues a course stopped early: its threshold from the session before.
  bool Begin(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
             float SesLevel, int firstSession = 1);
  bool Finish();
  // Complete after the sixth session; interrupted when stopped with sessions left.
  TSessionEnd RunSession(const TSessionRequest& r) override;

  // One step of the start countdown (`Timer2`).
  void CountdownTick();
  // The operator dragged a threshold line (or the course set one): both lines follow.
  void SetThreshold(float value);
  // The course of the current run (null before the first).
  TTrainingCourse* Course() const { return Course_; }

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
  // The RR axis edits (with beats only the device panel's).
  QSpinBox* edtRRMin = nullptr;
  QSpinBox* edtRRMax = nullptr;

  // With ECG: the smoothed RR curve, its bar, the small ECG and the RR time edit.
  double SInterval2 = 30.0 / 86400;
  TTimeChart* Chart3 = nullptr;
  int SeriesRR = 0;
  int SeriesRRpoint = 0;
  TBarChart* ChartBarRR = nullptr;
  TTimeChart* Chart5 = nullptr;
  int SeriesECG = 0;
  int SeriesECGPoints = 0;
  QSpinBox* edtRRTime = nullptr;
  // With beats only: the bars of the current block of 20 (`RR_Num2`).
  TBeatBarsChart* ChartBeatsRR = nullptr;
  TMiniRhythmPage Page2;

 protected:
  bool SkipTick() override { return Message->IsVisible; }
  void DrawItem(const TSampleOutcome& item) override;
  void AfterDraw() override;
  void StartClicked() override;
  void CloseSession() override;
  unsigned ExtraSettingsKeys() const override;
  void ExtraSettingsToEdits(const TSessionSettings& settings) override;
  void ExtraEditsToSettings(TSessionSettings& settings) const override;

 private:
  void BuildEcgCharts();
  void BuildBeatCharts();
  TDraggableLine* AddThresholdLine(TChartWidget* chart, const char* name);
  void BuildMediaTab(TChartWidget* barChart, std::vector<QWidget*> charts, const QString& text);
  void ScaleChanged();
  void SetRRAxis(const TThreshold& axis);
  void ResetCharts();
  void ClearGraph2();
  // Session n becomes the current one, idle; the media tab and the lines from session 2.
  void NewSession(int n);
  // The recording of a session ended and the next waits: the message.
  void SessionEnded();
  void ShowFeedback(const TRunFeedback& f);
  void ShowThresholdLines(bool on);
  void ShowFlowerCount();

  static constexpr int kRRPointEvery = 10;  // samples per point of the RR curve
  int RRPointSkip = 0;
  TTrainingCourse* Course_ = nullptr;
  std::vector<TChartWidget*> ThresholdCharts;
  std::vector<TChartWidget*> Charts;  // replotted after each tick
  bool IsScaleSetup = false;
};

}  // namespace velmora
