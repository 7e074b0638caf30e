#pragma once

// What the biofeedback training (`TfmTraining`) decides, without a widget: six
// sessions, the time base and record files of each, the smoothed RR, the threshold
// from the participant's own rhythm and the flower that grows above it.
//
// Use from the window, per read tick:
//   for each sample: TSampleOutcome o = engine.Process(sample); chart o; if (o.Ended) break;
//   then TTickFeedback f = engine.AfterTick(); show f.
// When a session ends the window calls NewSession() (or closes after the sixth).

#include "sessions/core/beat_source.h"
#include "sessions/core/rr_smoother.h"
#include "sessions/core/session_sample.h"
#include "sessions/core/training_course.h"

namespace velmora {

// Seconds of session 1 after which the threshold is first set.
inline constexpr double kFirstThresholdSeconds = 15;

class TTrainingEngine : public TTrainingCourse {
 public:
  // The start of a new training (Execute): session 1, no flowers yet.
  void BeginCourse(const TTrainingSetup& setup, int flowerStages);
  // Session n becomes the current one, idle. The RR axis of the new session: 300..1700
  // for session 1, else from the threshold of the session just ended.
  TThreshold NewSession(int n) override;

  TSampleOutcome Process(const TSourceItem& sample) override;

  struct TTickFeedback {
    bool Changed = false;         // a sample was read in this tick
    bool Green = false;           // smoothed RR at or above the threshold
    bool ShowThreshold = false;   // the threshold was set just now (session 1, 15 s)
    bool PictureChanged = false;  // a stage grew
  };
  // After the read loop of a tick, from the last sample read in it.
  TTickFeedback AfterTick();
  std::optional<TRunFeedback> TickFeedback() override;

  // Seconds into the recording of the last sample read (0 before).
  double Elapsed() const override { return LastT; }
  int RecordedBeats() const override { return static_cast<int>(SDRR.size()); }
  const char* FirstRecordName() const override { return kEcgRecordName; }

  TRRSmoother Smoother;

 private:
  bool ReadInTick = false;
  float LastS = 0;
  double LastT = 0;
};

}  // namespace velmora
