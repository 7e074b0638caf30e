#pragma once

// What a game session (`TfmTrainingGame`, with ECG or beats only) decides, without a widget:
// the game's messages of one tick (only the first record of a batch counts), the trials
// they announce with the record files of each, the time base, and the messages to the game
// (its set-up, every beat while it runs, the request to quit).

#include <QString>
#include <functional>
#include <vector>

#include "exchange/data_exchange.h"
#include "sessions/core/beat_source.h"
#include "sessions/core/session_mode.h"
#include "sessions/core/session_recorder.h"
#include "sessions/core/session_sample.h"
#include "sessions/core/time_base.h"

namespace velmora {

inline constexpr int kGameTrials = 3;

struct TGameSetup {
  QString SID;          // examination folder, ends with "/"
  QString OwnerName;    // participant name for the record headers
  QString NickName;     // the player's name sent to the game
  bool WithEcg = true;  // the ECG recorder is configured
};

// What the game's messages of one tick ask of the window.
struct TGameMessages {
  bool Received = false;      // a batch came in
  bool TrialStarted = false;  // the charts start over
  bool Close = false;         // bring the program to the front and close the window
  bool ChannelLost = false;   // a channel is unusable while the game runs: stop the game
};

class TGameEngine : public TSessionMode {
 public:
  // The two channel ends live as long as the window; the engine only uses them.
  TGameEngine(TDataExchange& reader, TDataExchange& writer)
      : DataReader(reader), DataWriter(writer) {}

  // Execute: trial 1, game not running, time base not started, nothing recorded; both
  // channels emptied.
  // The source's capabilities choose how its items are taken (samples or beats).
  void Begin(const TGameSetup& setup,
             const TSourceCapabilities& capabilities = {true, kEcgSampleRate, true});
  // The game process was started.
  void GameStarted() { IsGameRunning = true; }
  void GameEnded() { IsGameRunning = false; }

  // Receives from the game and acts on the lines of the first record, in order; a line
  // that closes the window ends the handling. A start while a trial records is ignored.
  TGameMessages HandleMessages();

  // One item: a sample of a source with ECG, else a beat.
  TSampleOutcome Process(const TSourceItem& item) override;
  // One ECG sample.
  TSampleOutcome ProcessSample(const TSourceItem& sample);
  // One beat of a beats-only source; beats reach the records and the game only while it runs.
  TSampleOutcome ProcessBeat(const TSourceItem& beat);

  // FormClose: the record files closed, then the game asked to quit (once per Begin, however
  // many ways the window ends). False when the request could not reach the game (a channel
  // closed, damaged or busy): the game has to be stopped another way.
  bool Close();

  // As a run's mode: before the read the game's process and messages (the game ended or asked
  // to close: the run ends; a channel lost: the game is stopped with its trial, the run goes
  // on and PeerProblem says why); then samples or beats as the source gives them.
  TTickStart BeforeRead() override;
  void StartRecording() override { GameStarted(); }
  void CloseFiles() override { Recorder.Stop(); }
  bool Recording() const override { return IsGameRunning; }
  bool Started() const override { return TimeBase.IsSet(); }
  double Elapsed() const override { return LastT; }
  int RecordedBeats() const override { return Beats; }
  QString PeerProblem() const override { return Broken ? ChannelProblem() : QString(); }
  const TSessionRecorder& Records() const override { return Recorder; }
  TRunResult Result() const override;
  // The game asked to close (the program comes back to the front).
  bool ClosedByGame() const { return ClosedByGame_; }
  // The game can no longer be reached in this session.
  bool IsBroken() const { return Broken; }

  // Whether the started game process still runs, and how to stop it (the window's launcher).
  std::function<bool()> PeerRunning;
  std::function<void()> StopPeer;

  // Both channel ends are open and undamaged; else why not (the first end's problem).
  bool ChannelsUsable() const;
  QString ChannelProblem() const;

  TGameSetup Setup;
  int TrialCnt = 1;
  bool IsGameRunning = false;
  bool IsRecorded = false;
  TSessionTimeBase TimeBase;
  TSessionRecorder Recorder;
  std::vector<uint8_t> MS;  // the raw batch of the last receive

 private:
  void SendBeat(float rr);

  bool Closed = false;
  bool Told = false;
  bool Broken = false;
  bool ClosedByGame_ = false;
  bool HasEcg = true;
  double LastT = 0;
  int Beats = 0;

  TDataExchange& DataReader;
  TDataExchange& DataWriter;
};

}  // namespace velmora
