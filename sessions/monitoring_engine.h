#pragma once

// What the monitoring session (`TfmTrainingMon`) decides, without a widget: raw device
// time until the operator starts, then one recording from t = 0 that ends at the first
// sample later than its length.

#include "acquisition/device.h"
#include "sessions/session_recorder.h"
#include "sessions/session_sample.h"
#include "sessions/time_base.h"

namespace velmora {

struct TMonitoringSetup {
  QString SID;          // examination folder, ends with "/"
  QString OwnerName;    // participant name for the record headers
  bool WithEcg = true;  // the ECG recorder is configured
  int Length = 0;       // recording length, s
};

class TMonitoringEngine {
 public:
  void Begin(const TMonitoringSetup& setup);
  // Start click: the next sample opens the record files and starts the clock at 0.
  void StartRecording() { IsRecorded = true; }
  void Close() { Recorder.Stop(); }

  TSampleOutcome Process(const TEcgSample& sample);

  bool IsStarted() const { return TimeBase.IsSet(); }
  double Elapsed() const { return LastT; }

  TMonitoringSetup Setup;
  bool IsRecorded = false;
  TSessionTimeBase TimeBase;
  TSessionRecorder Recorder;

 private:
  double LastT = 0;
};

}  // namespace velmora
