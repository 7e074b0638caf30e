/*
 * Each sample goes through Process, which applies a pending re-base, ends the session when its
 * time is up, records, and smooths the RR. AfterTick then judges the last smoothed value once for
 * the whole tick. SDRR links the sessions: it gathers the RR of recorded beats, and NewSession
 * turns them into the next threshold.
 */
#include "sessions/training_engine.h"

#include <algorithm>

namespace velmora {

// With a trimmed mean of 1200 ms and level 0.5 the threshold is 1218 ms, RRMin is 609, and RRMax
// is cut from 1827 to 1700.
TThreshold ComputeThreshold(std::vector<float>& sdrr, float level) {
  TThreshold result;
  result.ThresholdRR = TrimmedMeanRR(sdrr) * (1.0f + 0.03f * level);
  result.RRMin = std::max(result.ThresholdRR * 0.5f, 300.0f);
  result.RRMax = std::min(result.ThresholdRR * 1.5f, 1700.0f);
  return result;
}

void TTrainingEngine::BeginCourse(const TTrainingSetup& setup, int flowerStages) {
  Recorder.Stop();
  Setup = setup;
  IsRecorded = false;
  Flower = TFlowerGrowth(flowerStages);
  Flower.NewCourse();
  SDRR.clear();
  SessionNo = 1;
}

TThreshold TTrainingEngine::NewSession(int n) {
  SessionNo = n;
  IsRecorded = false;
  DispRR = 0;
  TimeBase.RequestRebase();
  Flower.NewSession();
  ThresholdShown = n > 1;
  ReadInTick = false;
  LastT = 0;
  TThreshold axis;  // session 1: 300 .. 1700 ms
  if (n > 1) {
    // Must run before SDRR is cleared below, while it still holds the previous session's beats.
    axis = ComputeThreshold(SDRR, Setup.Level);
    ThresholdRR = axis.ThresholdRR;
    LastThreshold = axis;
  }
  SDRR.clear();
  return axis;
}

void TTrainingEngine::StartRecording() {
  TimeBase.RequestRebase();
  IsRecorded = true;
}

void TTrainingEngine::StopRecording() {
  IsRecorded = false;
  Recorder.Stop();
}

void TTrainingEngine::EndSession() {
  IsRecorded = false;
  Recorder.Stop();
  ++SessionNo;
}

TSampleOutcome TTrainingEngine::Process(const TEcgSample& sample) {
  TSampleOutcome out;
  out.Value = sample.Value;
  if (TimeBase.IsRebasePending()) {
    out.Rebased = true;
    TimeBase.SetStart(sample.Time);
    if (IsRecorded) {
      Recorder.Start(Setup.SID, SessionNo, Setup.WithEcg, Setup.OwnerName);
    }
  }
  const double t = TimeBase.Relative(sample.Time);
  out.T = t;
  // A sample at exactly MaxTime still counts; the first later one ends the session before any of
  // it is written.
  if (IsRecorded && t > Setup.MaxTime) {
    EndSession();
    out.Ended = true;
    return out;
  }
  if (sample.HasBeat && sample.RR > 0) {
    out.HasBeat = true;
    out.RR = sample.RR;
    out.RValue = sample.RValue;
    out.BeatT = TimeBase.Relative(sample.RTime);
    DispRR = sample.RR;
    if (IsRecorded) {
      Recorder.WriteRR(out.BeatT, sample.RR);
      SDRR.push_back(sample.RR);
    }
  }
  // Steps on each sample, not each beat: between beats DispRR holds the last RR.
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
  // Clearing the flag keeps a tick without samples from feeding the flower again.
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
    feedback.PictureChanged = Flower.Tick(LastS >= ThresholdRR);
  }
  return feedback;
}

}  // namespace velmora
