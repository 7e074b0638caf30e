#pragma once

// How the participant's heart moves the rider. The first seconds of a trial are a warm-up
// whose beats give the participant's own baseline RR; after it every beat sets a target
// speed: intervals at or above the baseline (a calm heart) and small changes from one beat to
// the next (an even rhythm) ride fast, short and jumpy intervals ride slowly. The speed
// follows its target smoothly, so the picture never jerks. No Qt, no clock of its own: the
// caller passes the trial time in seconds.

namespace velmora::game {

struct TRideConfig {
  double WarmupSeconds = 10;     // beats in this span of the trial give the baseline
  double MinSpeed = 10;          // km/h with a hurried, jumpy rhythm
  double CruiseSpeed = 20;       // km/h during the warm-up
  double MaxSpeed = 36;          // km/h with a slow, even rhythm
  double ResponseSeconds = 1.2;  // time constant of the speed following its target
  double LostSeconds = 4;        // no beat for this long: the rider slows to MinSpeed
  int StreakForStar = 8;         // calm beats in a row that earn a star
  int StarPoints = 50;
};

class TRideModel {
 public:
  explicit TRideModel(TRideConfig config = {});

  void Reset();
  // A beat of `rrMs` arrived at trial time `now` (s). Intervals outside 250..2500 ms are
  // artefacts and move nothing.
  void AddBeat(double rrMs, double now);
  // Moves the rider on by `dt` seconds, at trial time `now`.
  void Advance(double dt, double now);

  bool WarmingUp(double now) const { return Baseline <= 0 || now < Config.WarmupSeconds; }
  double Speed() const { return SpeedKmh; }
  double Target() const { return TargetKmh; }
  double Distance() const { return DistanceM; }
  double BaselineRR() const { return Baseline; }
  double LastRR() const { return Last; }
  double MeanRR() const { return Beats > 0 ? SumRR / Beats : 0; }
  int BeatCount() const { return Beats; }
  // Share of the last beat's reward that came from calm (RR against the baseline) and from
  // evenness (change from the beat before), each 0..1.
  double Calm() const { return CalmShare; }
  double Evenness() const { return EvenShare; }
  int Streak() const { return StreakBeats; }
  int Stars() const { return StarCount; }
  int Score() const;

 private:
  void SetTargetFromBeat(double rrMs);

  TRideConfig Config;
  double SpeedKmh = 0;
  double TargetKmh = 0;
  double DistanceM = 0;
  double Baseline = 0;
  double WarmupSum = 0;
  int WarmupBeats = 0;
  double Last = 0;
  double LastBeatTime = -1;
  double SumRR = 0;
  int Beats = 0;
  double CalmShare = 0;
  double EvenShare = 0;
  int StreakBeats = 0;
  int StarCount = 0;
};

}  // namespace velmora::game
