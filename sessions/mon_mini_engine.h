#pragma once

// What the monitoring with the pulse sensor (`TfmTrainingMonMini`) decides, without a
// widget: the RR record created at the start click, the time base set by the first
// recorded beat, and each beat's record (time in s from that beat, RR in ms).

#include <QString>

#include "acquisition/device.h"
#include "sessions/session_recorder.h"
#include "sessions/time_base.h"

namespace velmora {

class TMonMiniEngine {
 public:
  void Begin(const QString& sid, const QString& ownerName);
  // Start click: "RR.bfd" is created at once.
  void StartRecording();
  void Process(const TPulseBeat& beat);
  void Close() { Recorder.Stop(); }

  QString SID;
  QString OwnerName;
  bool IsRecorded = false;
  TSessionTimeBase TimeBase;
  TSessionRecorder Recorder;
};

}  // namespace velmora
