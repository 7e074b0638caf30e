#pragma once

// What the biofeedback training (`TfmTraining`) decides, without a widget: six
// sessions, the time base and record files of each, the smoothed RR, the threshold
// from the participant's own rhythm and the flower that grows above it.
//
// Use from the window, per read tick:
//   for each sample: TSampleOutcome o = engine.Process(sample); chart o; if (o.Ended) break;
//   then TTickFeedback f = engine.AfterTick(); show f.
// When a session ends the window calls NewSession() (or closes after the sixth).

#include <vector>

#include "acquisition/device.h"
#include "sessions/flower_growth.h"
#include "sessions/rr_smoother.h"
#include "sessions/session_recorder.h"
#include "sessions/session_sample.h"
#include "sessions/time_base.h"
#include "sessions/training_common.h"

namespace velmora {

// The threshold rule: the trimmed mean of the previous session's RR raised by 3 % per
// level unit; the RR axis spans half to one and a half of it, within 300 .. 1700 ms.
struct TThreshold {
  float ThresholdRR = 0;
  float RRMin = 300;
  float RRMax = 1700;
};
TThreshold ComputeThreshold(std::vector<float>& sdrr, float level);

// Seconds of session 1 after which the threshold is first set.
inline constexpr double kFirstThresholdSeconds = 15;

struct TTrainingSetup {
  QString SID;          // examination folder, ends with "/"
  QString OwnerName;    // participant name for the record headers
  bool WithEcg = true;  // the ECG recorder is configured: ECG records are written
  int MaxTime = 180;    // session length, s
  float Level = 0.5f;   // difficulty coefficient
};

class TTrainingEngine {
 public:
  // The start of a new training (Execute): session 1, no flowers yet.
  void BeginCourse(const TTrainingSetup& setup, int flowerStages);

  // Session n becomes the current one, idle. The RR axis of the new session: 300..1700
  // for session 1, else from the threshold of the session just ended.
  TThreshold NewSession(int n);

  // The countdown ended: re-base at the next sample, which also opens the record files.
  void StartRecording();
  // The operator aborted or the window closed: files are closed, as written so far.
  void StopRecording();

  TSampleOutcome Process(const TEcgSample& sample);

  struct TTickFeedback {
    bool Changed = false;         // a sample was read in this tick
    bool Green = false;           // smoothed RR at or above the threshold
    bool ShowThreshold = false;   // the threshold was set just now (session 1, 15 s)
    bool PictureChanged = false;  // a stage grew
  };
  // After the read loop of a tick, from the last sample read in it.
  TTickFeedback AfterTick();

  // Operator dragged a threshold line.
  void SetThreshold(float value) { ThresholdRR = value; }

  // Whether the last ended session was the sixth.
  bool IsCourseOver() const { return SessionNo > kTrainingSessions; }
  // Seconds into the recording of the last sample read (0 before).
  double Elapsed() const { return LastT; }

  TTrainingSetup Setup;
  int SessionNo = 1;
  bool IsRecorded = false;
  bool ThresholdShown = false;  // the threshold lines are on show
  float ThresholdRR = 0;
  float DispRR = 0;
  std::vector<float> SDRR;
  TSessionTimeBase TimeBase;
  TSessionRecorder Recorder;
  TRRSmoother Smoother;
  TFlowerGrowth Flower;
  TThreshold LastThreshold;  // of the latest ComputeThreshold

 private:
  void EndSession();

  bool ReadInTick = false;
  float LastS = 0;
  double LastT = 0;
};

}  // namespace velmora
