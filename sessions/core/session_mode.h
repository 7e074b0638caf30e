#pragma once

// What a run's mode decides (monitoring, training, game), behind one face so that a run
// ticks every mode the same way: the source's items go through Process, one at a time;
// what the participant is shown comes after the tick as feedback.

#include <QString>
#include <QStringList>
#include <optional>

#include "sessions/core/beat_source.h"
#include "sessions/core/session_sample.h"

namespace velmora {

class TSessionRecorder;

// What the mode shows the participant after a tick: the flower (training) or nothing.
struct TRunFeedback {
  bool Green = false;           // the compared RR is at or above the threshold
  bool ShowThreshold = false;   // the threshold was set just now
  bool PictureChanged = false;  // a flower stage grew
  int Stage = 0;                // the flower's stage shown
  int Flowers = 0;              // flowers grown in this course
  float Value = 0;              // the compared RR (smoothed or latest), ms
  float Threshold = 0;          // ms
};

struct TRunResult {
  bool Started = false;      // the operator started the recording
  bool WithEcg = false;      // an ECG record was expected
  QStringList Files;         // record files created (full names), every stage
  long long EcgRecords = 0;  // records written to each (of the last stage)
  long long RRRecords = 0;
  QString Problem;        // "file: reason; ..." of what went wrong writing; empty if nothing
  bool Made = false;      // the mode's own rule of a recording that counts
  bool Complete = false;  // every stage the mode runs was recorded (a course not stopped)

  // Started, and what the mode needs was written.
  bool Recorded() const { return Made; }
};

// How a session ended for the examination: nothing recorded, stopped with stages left (a
// course: interrupted, to be continued from the next session), or complete.
enum class TSessionEnd { NotRecorded, Interrupted, Complete };

class TSessionMode {
 public:
  // What happens before the source is read in a tick (the game's messages).
  enum class TTickStart { Go, End };

  virtual ~TSessionMode() = default;

  virtual TTickStart BeforeRead() { return TTickStart::Go; }
  virtual TSampleOutcome Process(const TSourceItem& item) = 0;
  // After the items of a tick; nothing when the mode shows no feedback or nothing changed.
  virtual std::optional<TRunFeedback> TickFeedback() { return std::nullopt; }
  // An item ended a recording stage: true when the run is over with it; false when a
  // next stage waits idle (a course's next session).
  virtual bool StageEnded() { return true; }
  // The operator starts the recording (of the current stage).
  virtual void StartRecording() = 0;
  // The record files closed, as written so far.
  virtual void CloseFiles() = 0;

  // The operator started the recording (of the current stage).
  virtual bool Recording() const = 0;
  // The recording's time base is set (its clock runs).
  virtual bool Started() const = 0;
  // Seconds into the recording of the last recorded item.
  virtual double Elapsed() const = 0;
  virtual int RecordedBeats() const = 0;
  // Something that went wrong outside the record files (the game's channel); empty if none.
  virtual QString PeerProblem() const { return {}; }
  virtual const TSessionRecorder& Records() const = 0;
  virtual TRunResult Result() const = 0;
};

}  // namespace velmora
