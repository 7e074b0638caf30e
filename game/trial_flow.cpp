/*
 * Runs a game as a state machine driven by the caller's clock. The set-up answer starts the first
 * countdown, and from then on Tick changes phase once the current one has lasted its time. Beats
 * and ticks feed the ride model while a trial runs, and outgoing messages collect in a queue for
 * the caller to take.
 */
#include "game/trial_flow.h"

#include <algorithm>

#include "exchange/game_message.h"

namespace velmora::game {

TFlowTiming TimingForTrial(double trialSeconds) {
  TFlowTiming timing;
  timing.Trial = trialSeconds;
  if (trialSeconds < 30) {
    // A shortened trial (tests, demonstrations): pauses in proportion.
    timing.Countdown = std::min(timing.Countdown, trialSeconds / 4);
    timing.Rest = std::min(timing.Rest, trialSeconds / 4);
    timing.FinalHold = std::min(timing.FinalHold, trialSeconds / 2);
    timing.LoadRepeat = std::min(timing.LoadRepeat, 0.5);
  }
  return timing;
}

TTrialFlow::TTrialFlow(TFlowTiming timing, TRideConfig ride) : Times(timing), Model(ride) {
  Messages.push_back(StateMessage(kStateLoad));
}

bool TTrialFlow::WantsLoadRepeat(double now) const {
  return CurrentPhase == TPhase::Connecting && now - LastLoad >= Times.LoadRepeat;
}

double TTrialFlow::PhaseLength() const {
  switch (CurrentPhase) {
    case TPhase::Countdown:
      return Times.Countdown;
    case TPhase::Riding:
      return Times.Trial;
    case TPhase::Rest:
      return Times.Rest;
    case TPhase::Finished:
      return Times.FinalHold;
    case TPhase::Connecting:
      break;
  }
  return 0;
}

void TTrialFlow::Enter(TPhase phase, double now) {
  CurrentPhase = phase;
  PhaseStart = now;
  LastAdvance = now;
}

// A repeated answer only updates the name, so it cannot restart a game under way.
void TTrialFlow::OnSetup(const std::string& player, double now) {
  PlayerName = player;
  if (!HasSetup) {
    HasSetup = true;
    TrialNo = 1;
    Enter(TPhase::Countdown, now);
  }
}

void TTrialFlow::OnBeat(double rrMs, double now) {
  if (CurrentPhase == TPhase::Riding) {
    Model.AddBeat(rrMs, TrialTime(now));
  }
}

void TTrialFlow::OnExitRequest(double now) {
  // The summary stays a little while so that the player sees the final score.
  QuitAt = CurrentPhase == TPhase::Finished ? std::max(now, PhaseStart + Times.FinalHold) : now;
}

bool TTrialFlow::ShouldQuit(double now) const {
  return QuitAt >= 0 && now >= QuitAt;
}

void TTrialFlow::EndTrial(double now) {
  // Adds just the time up to the nominal end, so a late tick earns no extra distance. With the
  // last step at 119.9 s and this tick at 120.3 s, it rides 0.1 s. The results must be read after
  // it.
  Model.Advance(PhaseStart + Times.Trial - LastAdvance, Times.Trial);
  Messages.push_back(TrialEndMessage());
  TTrialResult result;
  result.Trial = TrialNo;
  result.Score = Model.Score();
  result.Distance = Model.Distance();
  result.BaselineRR = Model.BaselineRR();
  result.MeanRR = Model.MeanRR();
  result.Beats = Model.BeatCount();
  result.Stars = Model.Stars();
  Finished.push_back(result);
  if (OnResults) {
    OnResults(Finished);
  }
  if (TrialNo < kTrialCount) {
    Enter(TPhase::Rest, now);
  } else {
    Enter(TPhase::Finished, now);
  }
}

void TTrialFlow::Tick(double now) {
  switch (CurrentPhase) {
    case TPhase::Connecting:
    case TPhase::Finished:
      break;
    case TPhase::Countdown:
      if (PhaseElapsed(now) >= Times.Countdown) {
        // Resetting here, not when a trial ends, keeps the last ride's figures readable through
        // the rest and countdown.
        Model.Reset();
        Messages.push_back(TrialStartMessage(TrialNo));
        Enter(TPhase::Riding, now);
      }
      break;
    case TPhase::Riding:
      if (PhaseElapsed(now) >= Times.Trial) {
        EndTrial(now);
      } else {
        Model.Advance(now - LastAdvance, TrialTime(now));
        LastAdvance = now;
      }
      break;
    case TPhase::Rest:
      if (PhaseElapsed(now) >= Times.Rest) {
        ++TrialNo;
        Enter(TPhase::Countdown, now);
      }
      break;
  }
}

}  // namespace velmora::game
