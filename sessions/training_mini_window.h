#pragma once

// `TfmTrainingMini`: biofeedback training with the pulse sensor, up to six sessions. As
// `TfmTraining`, with these differences: the rhythmogram (`Chart1`, one bar per beat) in
// place of the ECG and smoothed RR charts, a session is one page of 301 recorded beats,
// session 1's threshold after 20 recorded beats, the level fixed at 0.75, the feedback on
// the latest interval, the media tab's `ChartBarRR` showing the beats of the current block
// of 20, no clock, and only RR records. Decisions live in TTrainingMiniEngine.

#include <QString>

#include "sessions/flower_pictures.h"
#include "sessions/mini_session_window.h"
#include "sessions/time_base.h"
#include "sessions/training_mini_engine.h"

class QLabel;
class QTabWidget;
class QTimer;

namespace velmora {

class TDraggableLine;
class TFlowerView;
class TfmSesMessage;

class TfmTrainingMini : public TMiniSessionWindow {
  Q_OBJECT

 public:
  // message: the end-of-session message shared by the training windows (null: own one).
  explicit TfmTrainingMini(const TSessionConfig& config, TfmSesMessage* message = nullptr,
                           QWidget* parent = nullptr);
  ~TfmTrainingMini() override;

  // TimeLimit, BaseTimelimit and SesLevel are not used. True when "RR.bfd" exists after.
  bool Execute(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
               float SesLevel);
  bool Begin(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
             float SesLevel);
  bool Finish();

  // One step of the start countdown (`Timer2`).
  void CountdownTick();
  void SetThreshold(float value);

  TTrainingMiniEngine Engine;
  TFlowerPictures Pictures;
  TCountdown Countdown;
  TMiniRhythmPage Page2;  // the block of 20 on `ChartBarRR` (`RR_Num2`)

  QLabel* sLabelFX11 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsMonitoring = nullptr;
  QWidget* tsMedia = nullptr;
  TDraggableLine* ChartThreshRR1 = nullptr;
  TBeatBarsChart* ChartBarRR = nullptr;
  TDraggableLine* ChartThreshRR2 = nullptr;
  TFlowerView* PaintBox1 = nullptr;
  QLabel* LFlowersCnt = nullptr;
  QLabel* ImgRoseGreen = nullptr;
  QLabel* ImgRoseGray = nullptr;
  QTimer* Timer2 = nullptr;
  TfmSesMessage* Message = nullptr;

 protected:
  bool SkipTick() override;
  bool ProcessBeat(const TPulseBeat& beat) override;
  void AfterTick() override;
  void StartClicked() override;
  void CloseSession() override;
  void RRScaleChanged() override;

 private:
  void BuildMediaTab();
  void NewSession(int n);
  void ClearGraph2();
  void SessionEnded();
  void ShowThresholdLines(bool on);
  void SetRRAxis(const TThreshold& axis);
};

}  // namespace velmora
