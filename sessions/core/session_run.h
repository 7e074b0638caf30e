#pragma once

// One session from open to end, without a window: it owns the beat source, the mode's
// engine and the recorder behind it, and runs its own tick (a 100 ms timer, or Tick()
// called by a test on its own clock). Windows observe it: after each tick they draw the
// new items of Trace(); the signals tell the rest.
//
// The run holds the one recording state and every end condition of its mode; its result
// is what the recorder created and wrote, not a look at the folder afterwards.
//
// Now the monitoring mode, for every source (TMonitoringEngine states its rules).

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "sessions/core/beat_source.h"
#include "sessions/core/monitoring_engine.h"
#include "sessions/core/session_trace.h"
#include "sessions/core/silence_watch.h"

class QTimer;

namespace velmora {

// The notice for a silent device.
QString SilentDeviceText();

struct TRunResult {
  bool Started = false;      // the operator started the recording
  bool WithEcg = false;      // an ECG record was expected
  QStringList Files;         // record files created (full names)
  long long EcgRecords = 0;  // records written to each
  long long RRRecords = 0;
  QString Problem;  // "file: reason; ..." of what went wrong writing; empty if nothing

  // Started, and every record file the recording needs was created.
  bool Recorded() const;
};

class TSessionRun : public QObject {
  Q_OBJECT

 public:
  enum class TProblem { SilentDevice, WriteFailure };
  Q_ENUM(TProblem)

  TSessionRun(std::unique_ptr<TBeatSource> source, const TMonitoringSetup& setup,
              QObject* parent = nullptr);
  ~TSessionRun() override;

  // Opens the source; false: it cannot run.
  bool Open();
  // The operator starts the recording.
  void StartRecording();
  // Reads what the source buffered and processes it (the timer calls it).
  void Tick();
  // Ticks every intervalMs until the end or Finish().
  void StartTimer(int intervalMs = 100);
  // Closes the record files and the source (no Ended signal); the result stays.
  void Finish();

  TBeatSource& Source() const { return *SourcePtr; }
  const TSourceCapabilities& Capabilities() const { return Engine.Capabilities; }
  const TMonitoringSetup& Setup() const { return Engine.Setup; }
  bool IsRecorded() const { return Engine.IsRecorded(); }
  bool IsStarted() const { return Engine.IsStarted(); }
  bool IsEnded() const { return Ended_; }
  // Seconds into the recording of the last recorded item.
  double Elapsed() const { return Engine.Elapsed(); }
  int RecordedBeats() const { return Engine.RecordedBeats(); }
  const TSessionTrace& Trace() const { return Trace_; }
  TRunResult Result() const;

 signals:
  // After each tick; Trace() holds its items.
  void Ticked();
  // A beat (times relative once the recording runs, s; RR ms).
  void Beat(double t, float rr);
  // Something the operator should know; an empty text says it is over.
  void Problem(velmora::TSessionRun::TProblem kind, const QString& text);
  // An end condition was met; the record files are closed.
  void Ended();

 private:
  void CheckRecorder();

  std::unique_ptr<TBeatSource> SourcePtr;
  TMonitoringEngine Engine;
  TSessionTrace Trace_;
  std::vector<TSourceItem> Batch;
  QTimer* Timer = nullptr;
  bool Opened = false;
  bool Ended_ = false;
  bool InTick = false;
  TSilenceWatch Silence;
  int ShownProblems = 0;
};

}  // namespace velmora
