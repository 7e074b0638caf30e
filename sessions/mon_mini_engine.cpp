/*
 * Turns pulse-sensor beats into RR records: beats before the start click are dropped, and the
 * first one after it becomes time zero, so a beat 850 ms later is written at 0.85 s.
 */
#include "sessions/mon_mini_engine.h"

namespace velmora {

void TMonMiniEngine::Begin(const QString& sid, const QString& ownerName) {
  Recorder.Stop();
  SID = sid;
  OwnerName = ownerName;
  IsRecorded = false;
  TimeBase.MarkNotStarted();
}

void TMonMiniEngine::StartRecording() {
  IsRecorded = true;
  Recorder.Start(SID, 1, false, OwnerName);
}

void TMonMiniEngine::Process(const TPulseBeat& beat) {
  if (!IsRecorded) {
    return;
  }
  if (TimeBase.IsNotStarted()) {
    TimeBase.SetStart(beat.Time);
  }
  // Pulse-sensor times are ms; records hold seconds.
  Recorder.WriteRR(TimeBase.Relative(beat.Time) * 0.001, beat.RR);
}

}  // namespace velmora
