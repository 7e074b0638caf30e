/*
 * Runs a course on beats alone: Process() takes one beat per call, and the page's beat count, not
 * the clock, decides when the session ends. StartRecording() and NewSession() empty the page, so
 * the count starts with the first recorded beat. AfterTick() then compares the latest interval
 * with the threshold and drives the flower.
 */
#include "sessions/core/training_mini_engine.h"

#include "sessions/core/training_common.h"

namespace velmora {

void TTrainingMiniEngine::BeginCourse(const QString& sid, const QString& ownerName,
                                      int flowerStages) {
  TTrainingCourse::BeginCourse(flowerStages);
  // Starts from defaults so that no value of an earlier course's setup remains.
  Setup = TTrainingSetup();
  Setup.SID = sid;
  Setup.OwnerName = ownerName;
  Setup.WithEcg = false;
  Setup.Level = kMiniLevel;
  Page.Reset(kMiniPageBeats);
}

TThreshold TTrainingMiniEngine::NewSession(int n) {
  Page.Reset(kMiniPageBeats);
  LastT = 0;
  return BeginSession(n, kMiniLevel);
}

bool TTrainingMiniEngine::EndSession() {
  FinishSession();
  return IsCourseOver();
}

void TTrainingMiniEngine::StartRecording() {
  TTrainingCourse::StartRecording();
  Page.Reset(kMiniPageBeats);  // the recording fills a page of its own
}

TSampleOutcome TTrainingMiniEngine::Process(const TSourceItem& beat) {
  TSampleOutcome out;
  DispRR = beat.RR;
  if (TimeBase.IsRebasePending()) {
    TimeBase.SetStart(beat.BeatT);
    out.Rebased = true;
    if (IsRecorded) {
      Recorder.Start(Setup.SID, SessionNo, false, Setup.OwnerName);
    }
  }
  out.HasBeat = true;
  out.RR = beat.RR;
  out.T = TimeBase.Relative(beat.BeatT);
  out.BeatT = out.T;
  if (IsRecorded) {
    // Only intervals for which WriteRR() returns true count towards a threshold.
    if (Recorder.WriteRR(out.T, beat.RR)) {
      SDRR.push_back(beat.RR);
    }
    LastT = out.T;
  }
  Page.Add();
  if (Page.Full()) {
    if (IsRecorded) {
      // The beat was handed to the recorder above, before this check, so it belongs to the session
      // it ends. The page stays full until NewSession() resets it.
      EndSession();  // the 301st recorded beat was the session's last
      out.Ended = true;
    } else {
      Page.Reset(kMiniPageBeats);
    }
  }
  return out;
}

TTrainingMiniEngine::TTickFeedback TTrainingMiniEngine::AfterTick(int recordedBeats) {
  TTickFeedback out;
  // Comes before the comparison below, so a new threshold already applies in this tick. A mean of
  // 800 ms gives 800 * 1.0225 = 818 ms.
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

std::optional<TRunFeedback> TTrainingMiniEngine::TickFeedback() {
  const TTickFeedback f = AfterTick(Page.RR_Num);
  TRunFeedback out;
  out.Green = f.Green;
  out.ShowThreshold = f.ShowThreshold;
  out.PictureChanged = f.PictureChanged;
  out.Stage = Flower.GameRoseIndex;
  out.Flowers = Flower.GameFlowers;
  out.Value = DispRR;
  out.Threshold = ThresholdRR;
  return out;
}

}  // namespace velmora
