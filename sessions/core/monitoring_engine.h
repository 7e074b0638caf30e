#pragma once

// What a monitoring session decides, for every source: raw source time until the operator
// starts, then one recording from t = 0.
//   A source with ECG opens its record files at the first sample after the start and ends
//   at the first sample later than the length (that sample is not recorded).
//   A beats-only source opens "RR.bfd" at the start itself, takes its time base from the
//   first recorded beat and ends with the beat that overflows one rhythmogram page (the
//   301st, recorded), or earlier at the first beat later than a length when one is given.

#include "sessions/core/beat_source.h"
#include "sessions/core/mini_rhythm_page.h"
#include "sessions/core/session_mode.h"
#include "sessions/core/session_recorder.h"
#include "sessions/core/session_sample.h"
#include "sessions/core/time_base.h"

namespace velmora {

// Recorded beats that end a beats-only monitoring: a full page and the one after it.
inline constexpr int kMonitoringPageBeats = static_cast<int>(kMiniPageBeats) + 1;

struct TMonitoringSetup {
  QString SID;          // examination folder, ends with "/"
  QString OwnerName;    // participant name for the record headers
  bool WithEcg = true;  // ECG records are written (the ECG recorder is configured)
  int Length = -1;      // recording length, s; negative: none (beats-only sources only)
};

class TMonitoringEngine : public TSessionMode {
 public:
  TMonitoringEngine() = default;
  TMonitoringEngine(const TMonitoringSetup& setup, const TSourceCapabilities& capabilities) {
    Begin(setup, capabilities);
  }
  void Begin(const TMonitoringSetup& setup, const TSourceCapabilities& capabilities);
  // Start click: the recording starts (its files open now or at the next sample, see above).
  void StartRecording() override;
  void CloseFiles() override { Recorder.Stop(); }

  TSampleOutcome Process(const TSourceItem& item) override;

  bool IsRecorded() const { return Recorded; }
  bool IsStarted() const { return TimeBase.IsSet(); }
  bool Recording() const override { return Recorded; }
  bool Started() const override { return TimeBase.IsSet(); }
  double Elapsed() const override { return LastT; }
  int RecordedBeats() const override { return Beats; }
  const TSessionRecorder& Records() const override { return Recorder; }
  TRunResult Result() const override;

  TMonitoringSetup Setup;
  TSourceCapabilities Capabilities;
  TSessionTimeBase TimeBase;
  TSessionRecorder Recorder;

 private:
  TSampleOutcome ProcessSample(const TSourceItem& item);
  TSampleOutcome ProcessBeat(const TSourceItem& item);
  bool PastLength(double t) const { return Setup.Length >= 0 && t > Setup.Length; }

  bool Recorded = false;
  double LastT = 0;
  int Beats = 0;
};

}  // namespace velmora
