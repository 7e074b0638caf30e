/*
 * Runs one game session from tick to tick: BeforeRead handles the game's state and messages, then
 * Process takes the device's items, stores them and passes beats on to the game. Begin comes first
 * and resets the run's state; GameStarted then opens the way for beats to the game. Each accepted
 * trial start clears the time base, so the next item that is timed becomes the new zero. TrialCnt
 * numbers the trials and moves on at a trial's end, not at its start.
 */
#include "sessions/core/game_engine.h"

#include "exchange/game_message.h"
#include "platform/text_codec.h"

namespace velmora {

void TGameEngine::Begin(const TGameSetup& setup, const TSourceCapabilities& capabilities) {
  Recorder.Stop();
  Recorder.ForgetFiles();
  Setup = setup;
  HasEcg = capabilities.HasEcg;
  Broken = false;
  ClosedByGame_ = false;
  LastT = 0;
  Beats = 0;
  Closed = false;
  Told = false;
  TrialCnt = 1;
  IsGameRunning = false;
  IsRecorded = false;
  TimeBase.MarkNotStarted();
  DataReader.Clear();
  DataWriter.Clear();
}

bool TGameEngine::ChannelsUsable() const {
  return DataReader.IsOpen() && !DataReader.IsDamaged() && DataWriter.IsOpen() &&
         !DataWriter.IsDamaged();
}

QString TGameEngine::ChannelProblem() const {
  for (const TDataExchange* end : {&DataReader, &DataWriter}) {
    if (!end->IsOpen() || end->IsDamaged()) {
      return QString::fromStdString(end->Problem());
    }
  }
  return {};
}

TGameMessages TGameEngine::HandleMessages() {
  TGameMessages out;
  MS.clear();
  // The channels are checked here only while the game runs. After a loss BeforeRead calls
  // GameEnded, so the same loss is not reported again on the next tick.
  if (IsGameRunning && !ChannelsUsable()) {
    out.ChannelLost = true;
    return out;
  }
  if (!DataReader.Recv(MS)) {
    return out;
  }
  out.Received = true;
  const auto text = FirstRecordText(MS);
  if (!text) {
    return out;  // a damaged batch is dropped whole
  }
  for (const TGameEvent event : GameEvents(*text)) {
    switch (event) {
      case TGameEvent::SetupRequest:
        DataWriter.Send(SetupMessage(EncodeAnsi(Setup.NickName).toStdString()));
        break;
      case TGameEvent::GameExit:
        out.Close = true;
        return out;
      case TGameEvent::TrialStart:
        // A start while a trial records (a faulty game's repeat) would recreate its files.
        if (Recorder.IsRecording()) {
          break;
        }
        TimeBase.MarkNotStarted();
        Recorder.Start(Setup.SID, TrialCnt, Setup.WithEcg, Setup.OwnerName);
        out.TrialStarted = true;
        break;
      case TGameEvent::TrialEnd:
        Recorder.Stop();
        ++TrialCnt;
        // TrialCnt starts at 1 and the third trial end makes it 4, above kGameTrials, which closes
        // the session. Later lines of the batch are then not handled.
        if (TrialCnt > kGameTrials) {
          out.Close = true;
          return out;
        }
        break;
    }
  }
  return out;
}

void TGameEngine::SendBeat(float rr) {
  if (IsGameRunning) {
    DataWriter.Send(RRMessage(rr));
  }
}

TSessionMode::TTickStart TGameEngine::BeforeRead() {
  if (IsGameRunning && PeerRunning && !PeerRunning()) {
    GameEnded();
    return TTickStart::End;
  }
  const TGameMessages messages = HandleMessages();
  if (messages.ChannelLost) {
    // The game can no longer be reached: it is stopped with its trial; the session stays
    // with the reason, and its button ends it.
    GameEnded();
    Recorder.Stop();
    if (StopPeer) {
      StopPeer();
    }
    Broken = true;
  }
  if (messages.Close) {
    ClosedByGame_ = true;
    return TTickStart::End;
  }
  return TTickStart::Go;
}

TSampleOutcome TGameEngine::Process(const TSourceItem& item) {
  return HasEcg ? ProcessSample(item) : ProcessBeat(item);
}

TRunResult TGameEngine::Result() const {
  TRunResult result;
  result.Started = IsRecorded;
  result.WithEcg = Setup.WithEcg;
  result.Files = Recorder.AllFiles();
  result.EcgRecords = Recorder.EcgRecords();
  result.RRRecords = Recorder.RRRecords();
  result.Problem = Recorder.Problem();
  // One stored beat or ECG sample is enough for Started, Made and Complete; the number of finished
  // trials plays no part.
  result.Made = IsRecorded;
  result.Complete = IsRecorded;
  return result;
}

TSampleOutcome TGameEngine::ProcessSample(const TSourceItem& sample) {
  TSampleOutcome out;
  out.Value = sample.Value;
  if (TimeBase.IsNotStarted()) {
    TimeBase.SetStart(sample.T);
    out.Rebased = true;
  }
  out.T = TimeBase.Relative(sample.T);
  if (sample.HasBeat) {
    out.HasBeat = true;
    out.RR = sample.RR;
    out.RValue = sample.RValue;
    out.BeatT = TimeBase.Relative(sample.BeatT);
    // WriteRR's result decides whether the beat counts as recorded, but a running game gets it
    // either way.
    if (Recorder.WriteRR(out.BeatT, sample.RR)) {
      IsRecorded = true;
      ++Beats;
    }
    SendBeat(sample.RR);
  }
  if (Setup.WithEcg && Recorder.WriteEcg(out.T, sample.Value)) {
    IsRecorded = true;
  }
  // LastT stands still between trials, so Elapsed keeps the time of the last sample taken while
  // recording.
  if (Recorder.IsRecording()) {
    LastT = out.T;
  }
  return out;
}

TSampleOutcome TGameEngine::ProcessBeat(const TSourceItem& beat) {
  TSampleOutcome out;
  if (beat.RR <= 0) {
    return out;
  }
  out.HasBeat = true;
  out.RR = beat.RR;
  // While the game is not running, the beat is still returned for display, with BeatT left at 0
  // and the time base untouched.
  if (IsGameRunning) {
    if (TimeBase.IsNotStarted()) {
      TimeBase.SetStart(beat.BeatT);
      out.Rebased = true;
    }
    out.BeatT = TimeBase.Relative(beat.BeatT);
    if (Recorder.WriteRR(out.BeatT, beat.RR)) {
      IsRecorded = true;
      ++Beats;
      LastT = out.BeatT;
    }
    SendBeat(beat.RR);
  }
  return out;
}

bool TGameEngine::Close() {
  Recorder.Stop();
  if (Closed) {
    return Told;
  }
  Closed = true;
  // The channels are checked again after the send, so one that became unusable during it counts as
  // not told. Told is kept, and later calls return it without a second request.
  Told = ChannelsUsable() && DataWriter.Send(kExitMessage) && ChannelsUsable();
  return Told;
}

}  // namespace velmora
