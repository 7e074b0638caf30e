#pragma once

// What every training course holds, whichever device gives the beats: six sessions, the
// time base and record files of the current one, the RR collected for the next
// threshold, and the flower that grows above it.

#include <vector>

#include "examination/examination_layout.h"
#include "sessions/core/flower_growth.h"
#include "sessions/core/session_mode.h"
#include "sessions/core/session_recorder.h"
#include "sessions/core/time_base.h"
#include "sessions/core/training_common.h"

namespace velmora {

// The threshold rule: the trimmed mean of the previous session's RR raised by 3 % per
// level unit; the RR axis spans half to one and a half of it, within 300 .. 1700 ms.
struct TThreshold {
  float ThresholdRR = 0;
  float RRMin = 300;
  float RRMax = 1700;
};
TThreshold ComputeThreshold(std::vector<float>& sdrr, float level);

// How many sessions of a course lie recorded in the examination folder `sid`: sessions
// 1 .. k each with its RR record (a course stopped early continues with session k + 1).
int RecordedSessions(const QString& sid);
// The RR intervals (ms) of session n's record in `sid`; empty when it cannot be read.
std::vector<float> RecordedIntervals(const QString& sid, int n);

struct TTrainingSetup {
  QString SID;          // examination folder, ends with "/"
  QString OwnerName;    // participant name for the record headers
  bool WithEcg = true;  // the ECG recorder is configured: ECG records are written
  int MaxTime = 180;    // session length, s (sources with ECG)
  float Level = 0.5f;   // difficulty coefficient
};

class TTrainingCourse : public TSessionMode {
 public:
  // The session that ended was the last: the run is over (else the next waits idle).
  bool StageEnded() override { return IsCourseOver(); }
  void StartRecording() override;
  void CloseFiles() override { StopRecording(); }
  bool Recording() const override { return IsRecorded; }
  bool Started() const override { return IsRecorded && TimeBase.IsSet(); }
  const TSessionRecorder& Records() const override { return Recorder; }
  // Made: session 1 created its first record file (`FirstRecordName`); complete: every
  // session of the course was recorded.
  TRunResult Result() const override;
  virtual const char* FirstRecordName() const = 0;
  // Session n becomes the current one, idle; the RR axis of the new session (see below).
  virtual TThreshold NewSession(int n) = 0;
  // A course stopped early goes on with session n: the next threshold comes from the
  // intervals of the session before, recorded earlier.
  void ContinueAt(int n, std::vector<float> previousIntervals);

  // Operator dragged a threshold line.
  void SetThreshold(float value) { ThresholdRR = value; }
  // Whether the last ended session was the sixth.
  bool IsCourseOver() const { return SessionNo > kExaminationStages; }
  // The countdown ended: re-base at the next beat or sample, which also opens the files.
  // The operator aborted or the window closed: files are closed, as written so far.
  void StopRecording();

  TTrainingSetup Setup;
  int FirstSession = 1;  // the session this run began with
  int SessionNo = 1;
  bool IsRecorded = false;
  bool ThresholdShown = false;  // the threshold lines are on show
  float ThresholdRR = 0;
  float DispRR = 0;
  std::vector<float> SDRR;
  TSessionTimeBase TimeBase;
  TSessionRecorder Recorder;
  TFlowerGrowth Flower;
  TThreshold LastThreshold;  // of the latest ComputeThreshold

 protected:
  // Session 1, no flowers yet.
  void BeginCourse(int flowerStages);
  // Session n becomes the current one, idle. The RR axis of the new session: 300..1700
  // for session 1, else from the threshold of the session just ended at `level`.
  TThreshold BeginSession(int n, float level);
  // The current session is over: files closed, the next one is due.
  void FinishSession();
};

}  // namespace velmora
