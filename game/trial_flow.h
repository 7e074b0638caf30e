#pragma once

// The course of one game: wait for Velmora's set-up, then three trials, each announced to
// Velmora when it starts and when it ends, with a countdown before and a rest after each.
// The flow only decides; the window shows it and the link carries its messages. Times are
// seconds on the caller's clock.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/ride_model.h"

namespace velmora::game {

enum class TPhase {
  Connecting,  // asking Velmora for the set-up
  Countdown,   // before a trial
  Riding,      // a trial runs; Velmora records it
  Rest,        // after a trial, its score on screen
  Finished,    // all trials done, the summary on screen
};

struct TFlowTiming {
  double Countdown = 4;
  double Trial = 120;
  double Rest = 8;
  double FinalHold = 10;  // the summary stays this long after Velmora asked to quit
  double LoadRepeat = 2;  // the set-up request is repeated while unanswered
};

// Shorter pauses for a shortened trial (the test mode), the normal ones otherwise.
TFlowTiming TimingForTrial(double trialSeconds);

struct TTrialResult {
  int Trial = 0;
  int Score = 0;
  double Distance = 0;
  double BaselineRR = 0;
  double MeanRR = 0;
  int Beats = 0;
  int Stars = 0;
};

inline constexpr int kTrialCount = 3;

class TTrialFlow {
 public:
  TTrialFlow(TFlowTiming timing, TRideConfig ride);

  // Advances to time `now`; may queue messages and change the phase.
  void Tick(double now);
  // Velmora answered the set-up request.
  void OnSetup(const std::string& player, double now);
  // Velmora sent a beat.
  void OnBeat(double rrMs, double now);
  // Velmora asked the game to quit.
  void OnExitRequest(double now);

  // Messages for Velmora, oldest first; the link takes them one at a time.
  std::deque<std::string>& Outbox() { return Messages; }
  // The set-up request may be sent again (nothing of ours is waiting in the channel).
  bool WantsLoadRepeat(double now) const;
  void LoadSent(double now) { LastLoad = now; }

  // Called after each finished trial with the results so far (for the results file).
  std::function<void(const std::vector<TTrialResult>&)> OnResults;

  TPhase Phase() const { return CurrentPhase; }
  int Trial() const { return TrialNo; }  // 1..3, 0 before the first countdown
  double PhaseElapsed(double now) const { return now - PhaseStart; }
  double PhaseLength() const;
  double TrialTime(double now) const { return now - PhaseStart; }
  bool ShouldQuit(double now) const;
  const std::string& Player() const { return PlayerName; }
  const TRideModel& Ride() const { return Model; }
  TRideModel& Ride() { return Model; }
  const std::vector<TTrialResult>& Results() const { return Finished; }
  const TFlowTiming& Timing() const { return Times; }

 private:
  void Enter(TPhase phase, double now);
  void EndTrial(double now);

  TFlowTiming Times;
  TRideModel Model;
  TPhase CurrentPhase = TPhase::Connecting;
  double PhaseStart = 0;
  double LastLoad = -1e9;
  double LastAdvance = 0;
  int TrialNo = 0;
  bool HasSetup = false;
  double QuitAt = -1;
  std::string PlayerName;
  std::deque<std::string> Messages;
  std::vector<TTrialResult> Finished;
};

}  // namespace velmora::game
