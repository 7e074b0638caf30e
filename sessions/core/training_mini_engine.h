#pragma once

// What the biofeedback training with the pulse sensor (`TfmTrainingMini`) decides, without a
// widget. As the ECG training's engine, with these differences: sessions are 301 recorded
// beats long (one rhythmogram page, the window tells when it is full), the level is always
// 0.75, session 1's threshold comes after 20 recorded beats, there is no smoothing (the
// feedback compares the latest interval, `DispRR`), and only RR records are written.

#include <QString>

#include "sessions/core/beat_source.h"
#include "sessions/core/training_course.h"

namespace velmora {

// The pulse-sensor training ignores the caller's level.
inline constexpr float kMiniLevel = 0.75f;
// Recorded beats of session 1 before its threshold is set.
inline constexpr int kMiniThresholdBeats = 20;

struct TMiniBeatOutcome {
  bool Rebased = false;   // the time base was set by this beat
  bool Recorded = false;  // its RR record was written
};

class TTrainingMiniEngine : public TTrainingCourse {
 public:
  void BeginCourse(const QString& sid, const QString& ownerName, int flowerStages);
  // Session n becomes the current one, idle; its RR axis as in the ECG training.
  TThreshold NewSession(int n);
  // The page of the running recording is full: the session ends. True when it was the last.
  bool EndSession();

  TMiniBeatOutcome Process(const TSourceItem& beat);

  struct TTickFeedback {
    bool Green = false;           // DispRR at or above the threshold
    bool ShowThreshold = false;   // session 1's threshold was set just now
    bool PictureChanged = false;  // a stage grew
  };
  // After the read loop of every tick; `recordedBeats` is the rhythmogram's RR_Num.
  TTickFeedback AfterTick(int recordedBeats);

  QString SID;
  QString OwnerName;
};

}  // namespace velmora
