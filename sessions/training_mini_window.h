#pragma once

// `TfmTrainingMini`: biofeedback training with the pulse sensor, up to six sessions. As
// `TfmTraining`, with these differences: the rhythmogram (`Chart1`, one bar per beat) in
// place of the ECG and smoothed RR charts, a session is one page of 301 recorded beats,
// session 1's threshold after 20 recorded beats, the level fixed at 0.75, the feedback on
// the latest interval, the media tab's `ChartBarRR` showing the beats of the current block
// of 20, no clock, and only RR records. What both training windows share is in
// TTrainingSessionWindow; decisions live in TTrainingMiniEngine.

#include <QString>

#include "examination/examination_layout.h"
#include "sessions/core/training_mini_engine.h"
#include "sessions/mini_session_window.h"
#include "sessions/training_session_window.h"

namespace velmora {

class TfmTrainingMini : public TTrainingSessionWindow<TMiniSessionWindow, TTrainingMiniEngine> {
  Q_OBJECT

 public:
  // message: the end-of-session message shared by the training windows (null: own one).
  // Execute's TimeLimit, BaseTimelimit and SesLevel are not used; its result is whether
  // "RR.bfd" exists after.
  explicit TfmTrainingMini(const TSessionConfig& config, TfmSesMessage* message = nullptr,
                           QWidget* parent = nullptr);
  ~TfmTrainingMini() override;

  TMiniRhythmPage Page2;  // the block of 20 on `ChartBarRR` (`RR_Num2`)
  TBeatBarsChart* ChartBarRR = nullptr;

 protected:
  void BeginCourse(const QString& ID, const QString& TimeLimit, float SesLevel) override;
  void ResetSessionDisplay() override;
  void SetRRAxis(const TThreshold& axis) override;
  const char* RecordName() const override { return kRRRecordName; }
  // Both bar charts start empty with the recording.
  void RecordingStarted() override { ResetSessionDisplay(); }

  bool ProcessBeat(const TSourceItem& beat) override;
  void AfterTick() override;
  void RRScaleChanged() override;

 private:
  void ClearGraph2();
};

}  // namespace velmora
