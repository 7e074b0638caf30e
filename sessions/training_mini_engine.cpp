/*
 * Runs the beats-only biofeedback course and decides what a window should show. NewSession sets up
 * a session and its threshold, StartRecording arms the recorder, Process takes the beats one by
 * one, and AfterTick turns the latest interval into feedback. SDRR links the sessions: Process
 * fills it while recording, and the threshold is computed from it.
 */
#include "sessions/training_mini_engine.h"

#include "sessions/training_common.h"

namespace velmora {

void TTrainingMiniEngine::BeginCourse(const QString& sid, const QString& ownerName,
                                      int flowerStages) {
  Recorder.Stop();
  SID = sid;
  OwnerName = ownerName;
  IsRecorded = false;
  Flower = TFlowerGrowth(flowerStages);
  Flower.NewCourse();
  SDRR.clear();
  SessionNo = 1;
}

TThreshold TTrainingMiniEngine::NewSession(int n) {
  SessionNo = n;
  IsRecorded = false;
  DispRR = 0;
  TimeBase.RequestRebase();
  Flower.NewSession();
  ThresholdShown = n > 1;
  TThreshold axis;  // session 1: 300 .. 1700 ms
  if (n > 1) {
    // SDRR still holds the previous session's recorded intervals here, so it must not be cleared
    // before this line.
    axis = ComputeThreshold(SDRR, kMiniLevel);
    ThresholdRR = axis.ThresholdRR;
    LastThreshold = axis;
  }
  SDRR.clear();
  return axis;
}

void TTrainingMiniEngine::StartRecording() {
  TimeBase.RequestRebase();
  IsRecorded = true;
}

void TTrainingMiniEngine::StopRecording() {
  IsRecorded = false;
  Recorder.Stop();
}

bool TTrainingMiniEngine::EndSession() {
  StopRecording();
  ++SessionNo;
  return SessionNo > kTrainingSessions;
}

TMiniBeatOutcome TTrainingMiniEngine::Process(const TPulseBeat& beat) {
  TMiniBeatOutcome out;
  DispRR = beat.RR;
  // The first beat after a rebase request becomes the zero of the record's time. While recording
  // it also starts the recorder, so this same beat is already written below.
  if (TimeBase.IsRebasePending()) {
    TimeBase.SetStart(beat.Time);
    out.Rebased = true;
    if (IsRecorded) {
      Recorder.Start(SID, SessionNo, false, OwnerName);
    }
  }
  if (IsRecorded) {
    // Pulse-sensor times are ms; records hold seconds.
    out.Recorded = Recorder.WriteRR(TimeBase.Relative(beat.Time) * 0.001, beat.RR);
    if (out.Recorded) {
      SDRR.push_back(beat.RR);
    }
  }
  return out;
}

TTrainingMiniEngine::TTickFeedback TTrainingMiniEngine::AfterTick(int recordedBeats) {
  TTickFeedback out;
  // Session 1 has no earlier intervals, so its threshold comes from its own first beats;
  // ThresholdShown makes this happen once.
  if (IsRecorded && SessionNo == 1 && !ThresholdShown && recordedBeats >= kMiniThresholdBeats) {
    LastThreshold = ComputeThreshold(SDRR, kMiniLevel);
    ThresholdRR = LastThreshold.ThresholdRR;
    ThresholdShown = true;
    out.ShowThreshold = true;
  }
  // An interval equal to the threshold counts as green: at 800 ms, 800 is green and 799 is not.
  out.Green = DispRR >= ThresholdRR;
  if (IsRecorded && ThresholdShown) {
    out.PictureChanged = Flower.Tick(out.Green);
  }
  return out;
}

}  // namespace velmora
