#include "sessions/core/monitoring_engine.h"

namespace velmora {

void TMonitoringEngine::Begin(const TMonitoringSetup& setup,
                              const TSourceCapabilities& capabilities) {
  Recorder.Stop();
  Setup = setup;
  Capabilities = capabilities;
  Recorded = false;
  TimeBase.MarkNotStarted();
  LastT = 0;
  Beats = 0;
}

void TMonitoringEngine::StartRecording() {
  Recorded = true;
  if (!Capabilities.HasEcg) {
    // The operator sees at once that the file is there (or why it is not).
    Recorder.Start(Setup.SID, 1, false, Setup.OwnerName);
  }
}

TSampleOutcome TMonitoringEngine::Process(const TSourceItem& item) {
  return Capabilities.HasEcg ? ProcessSample(item) : ProcessBeat(item);
}

TSampleOutcome TMonitoringEngine::ProcessSample(const TSourceItem& item) {
  TSampleOutcome out;
  out.Value = item.Value;
  double t = item.T;
  if (TimeBase.IsNotStarted()) {
    if (Recorded) {
      Recorder.Start(Setup.SID, 1, Setup.WithEcg, Setup.OwnerName);
      TimeBase.SetStart(item.T);
      out.Rebased = true;
      t = 0;
    }
  } else {
    t = TimeBase.Relative(item.T);
    if (PastLength(t)) {
      out.Ended = true;
      out.T = t;
      return out;
    }
  }
  out.T = t;
  if (item.HasBeat) {
    out.HasBeat = true;
    out.RR = item.RR;
    out.RValue = item.RValue;
    if (TimeBase.IsSet()) {
      out.BeatT = TimeBase.Relative(item.BeatT);
      Recorder.WriteRR(out.BeatT, item.RR);
      ++Beats;
    } else {
      out.BeatT = item.BeatT;
    }
  }
  if (TimeBase.IsSet()) {
    if (Setup.WithEcg) {
      Recorder.WriteEcg(t, item.Value);
    }
    LastT = t;
  }
  return out;
}

TSampleOutcome TMonitoringEngine::ProcessBeat(const TSourceItem& item) {
  TSampleOutcome out;
  out.T = item.T;
  out.BeatT = item.BeatT;
  if (Recorded) {
    if (TimeBase.IsNotStarted()) {
      TimeBase.SetStart(item.BeatT);
      out.Rebased = true;
    }
    const double t = TimeBase.Relative(item.BeatT);
    out.T = t;
    out.BeatT = t;
    if (PastLength(t)) {
      out.Ended = true;
      return out;
    }
    Recorder.WriteRR(t, item.RR);
    LastT = t;
    out.Ended = ++Beats >= kMonitoringPageBeats;
  }
  out.HasBeat = item.HasBeat;
  out.RR = item.RR;
  return out;
}

TRunResult TMonitoringEngine::Result() const {
  TRunResult result;
  result.Started = Recorded;
  result.WithEcg = Setup.WithEcg && Capabilities.HasEcg;
  result.Files = Recorder.Files();
  result.EcgRecords = Recorder.EcgRecords();
  result.RRRecords = Recorder.RRRecords();
  result.Problem = Recorder.Problem();
  result.Made = result.Started && result.Files.size() == (result.WithEcg ? 2 : 1);
  result.Complete = result.Made;
  return result;
}

}  // namespace velmora
