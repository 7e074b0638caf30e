#pragma once

// What the biofeedback training on a beats-only source (`fmTrainingMini`) decides, without a
// widget. As the ECG training's engine, with these differences: sessions are one
// rhythmogram page long (the recorded beat that overflows the page, the 301st, ends it), the
// level is always 0.75, session 1's threshold comes after 20 recorded beats, there is no
// smoothing (the feedback compares the latest interval, `DispRR`), and only RR records are
// written.

#include <QString>

#include "sessions/core/beat_source.h"
#include "sessions/core/mini_rhythm_page.h"
#include "sessions/core/training_course.h"

namespace velmora {

// The training on beats alone ignores the caller's level.
inline constexpr float kMiniLevel = 0.75f;
// Recorded beats of session 1 before its threshold is set.
inline constexpr int kMiniThresholdBeats = 20;

class TTrainingMiniEngine : public TTrainingCourse {
 public:
  void BeginCourse(const QString& sid, const QString& ownerName, int flowerStages);
  // Session n becomes the current one, idle; its RR axis as in the ECG training.
  TThreshold NewSession(int n) override;
  // The page of the running recording is full: the session ends. True when it was the last.
  bool EndSession();

  // One beat: charted on the page; recorded while the recording runs, and the beat that
  // overflows the page ends the session (Ended). While idle a full page starts over.
  TSampleOutcome Process(const TSourceItem& beat) override;
  void StartRecording() override;

  struct TTickFeedback {
    bool Green = false;           // DispRR at or above the threshold
    bool ShowThreshold = false;   // session 1's threshold was set just now
    bool PictureChanged = false;  // a stage grew
  };
  // After the read loop of every tick; `recordedBeats` is the page's RR_Num.
  TTickFeedback AfterTick(int recordedBeats);
  std::optional<TRunFeedback> TickFeedback() override;

  double Elapsed() const override { return LastT; }
  int RecordedBeats() const override { return Page.RR_Num; }
  const char* FirstRecordName() const override { return kRRRecordName; }

  // The beats of the current page (`RR_Num`): the session's length.
  TMiniRhythmPage Page;

 private:
  double LastT = 0;
};

}  // namespace velmora
