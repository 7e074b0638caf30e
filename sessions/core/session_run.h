#pragma once

// One session from open to end, without a window: it owns the beat source, the mode (the
// monitoring, training or game engine with the recorder behind it), the trace for the charts,
// and runs its own tick (a 100 ms timer, or Tick() called by a window or a test on its own
// clock). Windows observe it: after each tick they draw the new items of Trace(); the signals
// tell the rest.
//
// The run holds the one recording state and every end condition of its mode; its result
// is what the recorder created and wrote, not a look at the folder afterwards.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "sessions/core/beat_source.h"
#include "sessions/core/monitoring_engine.h"
#include "sessions/core/session_mode.h"
#include "sessions/core/session_trace.h"
#include "sessions/core/silence_watch.h"

class QTimer;

namespace velmora {

// The notice for a silent device.
QString SilentDeviceText();

class TSessionRun : public QObject {
  Q_OBJECT

 public:
  enum class TProblem { SilentDevice, WriteFailure, PeerLost };
  Q_ENUM(TProblem)

  TSessionRun(std::unique_ptr<TBeatSource> source, std::unique_ptr<TSessionMode> mode,
              QObject* parent = nullptr);
  // A monitoring run.
  TSessionRun(std::unique_ptr<TBeatSource> source, const TMonitoringSetup& setup,
              QObject* parent = nullptr);
  ~TSessionRun() override;

  // Opens the source; false: it cannot run.
  bool Open();
  // The operator starts the recording (of the current stage).
  void StartRecording();
  // Reads what the source buffered and processes it (the timer calls it).
  void Tick();
  // Ticks every intervalMs until the end or Finish().
  void StartTimer(int intervalMs = 100);
  // Closes the record files and the source (no Ended signal); the result stays.
  void Finish();

  TBeatSource& Source() const { return *SourcePtr; }
  TSessionMode& Mode() const { return *ModePtr; }
  const TSourceCapabilities& Capabilities() const { return Caps; }
  bool IsRecorded() const { return ModePtr->Recording(); }
  bool IsStarted() const { return ModePtr->Started(); }
  bool IsEnded() const { return Ended_; }
  // Seconds into the recording of the last recorded item.
  double Elapsed() const { return ModePtr->Elapsed(); }
  int RecordedBeats() const { return ModePtr->RecordedBeats(); }
  // The latest beat's RR, ms (0 before the first).
  float LastRR() const { return LastRR_; }
  const TSessionTrace& Trace() const { return Trace_; }
  TRunResult Result() const { return ModePtr->Result(); }

 signals:
  // After each tick; Trace() holds its items.
  void Ticked();
  // A beat (times relative once the recording runs, s; RR ms).
  void Beat(double t, float rr);
  // What the mode shows the participant, after a tick that changed it.
  void Feedback(const velmora::TRunFeedback& feedback);
  // A recording stage ended and the next waits idle (a course's next session).
  void StageEnded();
  // Something the operator should know; an empty text says it is over.
  void Problem(velmora::TSessionRun::TProblem kind, const QString& text);
  // An end condition was met; the record files are closed.
  void Ended();

 private:
  void CheckProblems();
  void End();

  std::unique_ptr<TBeatSource> SourcePtr;
  std::unique_ptr<TSessionMode> ModePtr;
  TSourceCapabilities Caps;
  TSessionTrace Trace_;
  std::vector<TSourceItem> Batch;
  QTimer* Timer = nullptr;
  bool Opened = false;
  bool Ended_ = false;
  bool InTick = false;
  float LastRR_ = 0;
  TSilenceWatch Silence;
  int ShownProblems = 0;
  QString ShownPeerProblem;
};

}  // namespace velmora
