#include "sessions/core/training_mini_engine.h"

#include "sessions/core/training_common.h"

namespace velmora {

void TTrainingMiniEngine::BeginCourse(const QString& sid, const QString& ownerName,
                                      int flowerStages) {
  TTrainingCourse::BeginCourse(flowerStages);
  SID = sid;
  OwnerName = ownerName;
}

TThreshold TTrainingMiniEngine::NewSession(int n) {
  return BeginSession(n, kMiniLevel);
}

bool TTrainingMiniEngine::EndSession() {
  FinishSession();
  return IsCourseOver();
}

TMiniBeatOutcome TTrainingMiniEngine::Process(const TSourceItem& beat) {
  TMiniBeatOutcome out;
  DispRR = beat.RR;
  if (TimeBase.IsRebasePending()) {
    TimeBase.SetStart(beat.BeatT);
    out.Rebased = true;
    if (IsRecorded) {
      Recorder.Start(SID, SessionNo, false, OwnerName);
    }
  }
  if (IsRecorded) {
    out.Recorded = Recorder.WriteRR(TimeBase.Relative(beat.BeatT), beat.RR);
    if (out.Recorded) {
      SDRR.push_back(beat.RR);
    }
  }
  return out;
}

TTrainingMiniEngine::TTickFeedback TTrainingMiniEngine::AfterTick(int recordedBeats) {
  TTickFeedback out;
  if (IsRecorded && SessionNo == 1 && !ThresholdShown && recordedBeats >= kMiniThresholdBeats) {
    LastThreshold = ComputeThreshold(SDRR, kMiniLevel);
    ThresholdRR = LastThreshold.ThresholdRR;
    ThresholdShown = true;
    out.ShowThreshold = true;
  }
  out.Green = DispRR >= ThresholdRR;
  if (IsRecorded && ThresholdShown) {
    out.PictureChanged = Flower.Tick(out.Green);
  }
  return out;
}

}  // namespace velmora
