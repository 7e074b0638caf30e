/*
 * Takes ECG samples one at a time, writes them while a session is recorded, and once per tick
 * turns the latest state into feedback. Process() leaves the smoothed RR, the elapsed time and a
 * read flag behind; AfterTick() works from these, so it has to run after the tick's samples.
 */
#include "sessions/core/training_engine.h"

namespace velmora {

void TTrainingEngine::BeginCourse(const TTrainingSetup& setup, int flowerStages) {
  TTrainingCourse::BeginCourse(flowerStages);
  Setup = setup;
}

TThreshold TTrainingEngine::NewSession(int n) {
  ReadInTick = false;
  LastT = 0;
  return BeginSession(n, Setup.Level);
}

TSampleOutcome TTrainingEngine::Process(const TSourceItem& sample) {
  TSampleOutcome out;
  out.Value = sample.Value;
  if (TimeBase.IsRebasePending()) {
    out.Rebased = true;
    // The sample that sets the base is time 0 of the record, so the files open at that moment.
    TimeBase.SetStart(sample.T);
    if (IsRecorded) {
      Recorder.Start(Setup.SID, SessionNo, Setup.WithEcg, Setup.OwnerName);
    }
  }
  const double t = TimeBase.Relative(sample.T);
  out.T = t;
  // A sample at exactly MaxTime is still recorded; the first one past it closes the session and is
  // not written.
  if (IsRecorded && t > Setup.MaxTime) {
    FinishSession();
    out.Ended = true;
    return out;
  }
  if (sample.HasBeat) {
    out.HasBeat = true;
    out.RR = sample.RR;
    out.RValue = sample.RValue;
    out.BeatT = TimeBase.Relative(sample.BeatT);
    DispRR = sample.RR;
    if (IsRecorded) {
      Recorder.WriteRR(out.BeatT, sample.RR);
      SDRR.push_back(sample.RR);
    }
  }
  // Steps once per sample, not per beat; between beats DispRR repeats the latest interval.
  LastS = Smoother.Step(DispRR);
  out.Smoothed = LastS;
  if (IsRecorded && Setup.WithEcg) {
    Recorder.WriteEcg(t, sample.Value);
  }
  ReadInTick = true;
  LastT = t;
  return out;
}

TTrainingEngine::TTickFeedback TTrainingEngine::AfterTick() {
  TTickFeedback feedback;
  if (!ReadInTick) {
    return feedback;
  }
  // Clearing the flag makes a second call in the same tick report no change.
  ReadInTick = false;
  feedback.Changed = true;
  feedback.Green = LastS >= ThresholdRR;
  if (SessionNo == 1 && IsRecorded && LastT >= kFirstThresholdSeconds && !ThresholdShown) {
    LastThreshold = ComputeThreshold(SDRR, Setup.Level);
    ThresholdRR = LastThreshold.ThresholdRR;
    ThresholdShown = true;
    feedback.ShowThreshold = true;
  }
  if (IsRecorded && ThresholdShown) {
    // Compares anew because the block above may have just set the threshold.
    feedback.PictureChanged = Flower.Tick(LastS >= ThresholdRR);
  }
  return feedback;
}

std::optional<TRunFeedback> TTrainingEngine::TickFeedback() {
  const TTickFeedback f = AfterTick();
  if (!f.Changed) {
    return std::nullopt;  // only a tick that read samples changes what the participant sees
  }
  TRunFeedback out;
  out.Green = f.Green;
  out.ShowThreshold = f.ShowThreshold;
  out.PictureChanged = f.PictureChanged;
  out.Stage = Flower.GameRoseIndex;
  out.Flowers = Flower.GameFlowers;
  out.Value = LastS;
  out.Threshold = ThresholdRR;
  return out;
}

}  // namespace velmora
