/*
 * Decides for each ECG sample what the window shows and what is recorded. Before the start click,
 * samples pass through with raw device time; the first one after it opens the recorder and becomes
 * t = 0.
 */
#include "sessions/monitoring_engine.h"

namespace velmora {

void TMonitoringEngine::Begin(const TMonitoringSetup& setup) {
  Recorder.Stop();
  Setup = setup;
  IsRecorded = false;
  TimeBase.MarkNotStarted();
  LastT = 0;
}

TSampleOutcome TMonitoringEngine::Process(const TEcgSample& sample) {
  TSampleOutcome out;
  out.Value = sample.Value;
  double t = sample.Time;
  if (TimeBase.IsNotStarted()) {
    if (IsRecorded) {
      Recorder.Start(Setup.SID, 1, Setup.WithEcg, Setup.OwnerName);
      TimeBase.SetStart(sample.Time);
      out.Rebased = true;
      t = 0;
    }
  } else {
    t = TimeBase.Relative(sample.Time);
    // Tested before any write, so the sample that ends the session is not recorded: with Length
    // 300, t = 300.0 is still written and 300.01 only sets Ended.
    if (t > Setup.Length) {
      out.Ended = true;
      out.T = t;
      return out;
    }
  }
  out.T = t;
  if (sample.HasBeat && sample.RR > 0) {
    out.HasBeat = true;
    out.RR = sample.RR;
    out.RValue = sample.RValue;
    if (TimeBase.IsSet()) {
      out.BeatT = TimeBase.Relative(sample.RTime);
      Recorder.WriteRR(out.BeatT, sample.RR);
    } else {
      out.BeatT = sample.RTime;
    }
  }
  if (TimeBase.IsSet()) {
    if (Setup.WithEcg) {
      Recorder.WriteEcg(t, sample.Value);
    }
    LastT = t;
  }
  return out;
}

}  // namespace velmora
