#pragma once

// What a game session (`TfmTrainingGame`, `TfmTrainingGameMini`) decides, without a widget:
// the game's messages of one tick (only the first record of a batch counts), the trials
// they announce with the record files of each, the time base, and the messages to the game
// (its set-up, every beat while it runs, the request to quit).

#include <QString>
#include <vector>

#include "exchange/data_exchange.h"
#include "sessions/core/beat_source.h"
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

class TGameEngine {
 public:
  // The two channel ends live as long as the window; the engine only uses them.
  TGameEngine(TDataExchange& reader, TDataExchange& writer)
      : DataReader(reader), DataWriter(writer) {}

  // Execute: trial 1, game not running, time base not started, nothing recorded; both
  // channels emptied.
  void Begin(const TGameSetup& setup);
  // The game process was started.
  void GameStarted() { IsGameRunning = true; }
  void GameEnded() { IsGameRunning = false; }

  // Receives from the game and acts on the lines of the first record, in order; a line
  // that closes the window ends the handling. A start while a trial records is ignored.
  TGameMessages HandleMessages();

  // One ECG sample (Part of the read loop of the ECG window).
  TSampleOutcome Process(const TSourceItem& sample);
  // One pulse-sensor beat; beats reach the records and the game only while it runs.
  TSampleOutcome ProcessBeat(const TSourceItem& beat);

  // FormClose: the record files closed, then the game asked to quit (once per Begin, however
  // many ways the window ends). False when the request could not reach the game (a channel
  // closed, damaged or busy): the game has to be stopped another way.
  bool Close();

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

  TDataExchange& DataReader;
  TDataExchange& DataWriter;
};

}  // namespace velmora
