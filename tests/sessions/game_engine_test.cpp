// The game session's decisions against real channel ends, with this test as the game:
// the set-up for Иван in Windows-1251, trials and their record files, only the first
// record of a batch, the beats sent rounded, the pulse-sensor variant, and a game that
// holds a channel's mutex.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>

#include "sessions/core/game_engine.h"
#include "tests/exchange/channel_test_support.h"
#include "tests/sessions/game_test_support.h"

namespace velmora {
namespace {

using testing::GamePeer;
using testing::Records;

class GameEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DataReader.Open(GameChannelName(kChannelFromGame).c_str()));
    ASSERT_TRUE(DataWriter.Open(GameChannelName(kChannelToGame).c_str()));
    Folder = Dir.path() + u'/';
    TGameSetup setup;
    setup.SID = Folder;
    setup.OwnerName = QStringLiteral("Owner");
    setup.NickName = QString::fromUtf8("Иван");
    Engine.Begin(setup);
  }
  // The game sends `texts` as one batch of records.
  void GameSends(std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) {
      ASSERT_TRUE(Game.ToProgram.Send(text));
    }
  }
  // A pulse-sensor beat: its interval and the sum of those before it, ms.
  static TSourceItem Beat(float rr, double timeMs) { return ToSourceItem(TPulseBeat{rr, timeMs}); }
  static TSourceItem Sample(double time, float rr = 0) {
    TEcgSample sample;
    sample.Time = time;
    sample.Value = 100;
    if (rr > 0) {
      sample.HasBeat = true;
      sample.RR = rr;
      sample.RTime = time - 0.05;
      sample.RValue = 900;
    }
    return ToSourceItem(sample);
  }
  QStringList RecordFiles() const {
    return QDir(Folder).entryList({QStringLiteral("*.bfd")}, QDir::Files, QDir::Name);
  }

  testing::OwnGameChannels Own;
  TDataExchange DataReader;
  TDataExchange DataWriter;
  TGameEngine Engine{DataReader, DataWriter};
  GamePeer Game;
  QTemporaryDir Dir;
  QString Folder;
};

TEST_F(GameEngine, SetupRequestIsAnsweredWithTheAnsiName) {
  GameSends({"CONTROL.STATE = LOAD;\n"});
  const TGameMessages messages = Engine.HandleMessages();
  EXPECT_TRUE(messages.Received);
  EXPECT_FALSE(messages.Close);
  EXPECT_EQ(Game.Received(),
            std::vector<std::string>{"ZIZ.TYPE = RR1\nCONTROL.PLAYER = \xc8\xe2\xe0\xed\n"});
}

TEST_F(GameEngine, ThreeTrialPairsRecordTheirFilesThenClose) {
  Engine.GameStarted();
  double t = 10;
  for (int trial = 1; trial <= 3; ++trial) {
    SCOPED_TRACE(trial);
    GameSends({"ZIZ.CURRENT.TRIAL = " + std::to_string(trial) + ";\n"});
    const TGameMessages start = Engine.HandleMessages();
    EXPECT_TRUE(start.TrialStarted);
    for (int i = 0; i < 1000; ++i, t += 0.002) {
      const TSampleOutcome o = Engine.Process(Sample(t, i % 400 == 399 ? 800.f : 0.f));
      if (i == 0) {
        EXPECT_TRUE(o.Rebased);
        EXPECT_EQ(o.T, 0);
      }
    }
    GameSends({"ZIZ.CURRENT.TRIAL = \"\";\n"});
    EXPECT_EQ(Engine.HandleMessages().Close, trial == 3);
    // Between trials nothing is recorded, but the display and the beats go on.
    Engine.Process(Sample(t += 0.002, 800));
  }
  EXPECT_TRUE(Engine.IsRecorded);
  EXPECT_EQ(RecordFiles(), (QStringList{QStringLiteral("2_ECG.bfd"), QStringLiteral("2_RR.bfd"),
                                        QStringLiteral("3_ECG.bfd"), QStringLiteral("3_RR.bfd"),
                                        QStringLiteral("ECG.bfd"), QStringLiteral("RR.bfd")}));
  for (const char* prefix : {"", "2_", "3_"}) {
    const auto ecg = Records(Folder + prefix + QStringLiteral("ECG.bfd"));
    ASSERT_EQ(ecg.size(), 1000u);
    EXPECT_EQ(ecg.front().Time, 0.0f);  // the first sample after a trial start
    const auto rr = Records(Folder + prefix + QStringLiteral("RR.bfd"));
    ASSERT_EQ(rr.size(), 2u);
    EXPECT_EQ(rr[0].Value, 800.0f);
  }
  // Every beat went to the running game: 2 per trial and one after each.
  const auto sent = Game.Received();
  EXPECT_EQ(sent.size(), 9u);
  EXPECT_EQ(sent.front(), "ZIZ.RR1 = 800\n");
}

TEST_F(GameEngine, OnlyTheFirstRecordOfABatchCounts) {
  GameSends({"ZIZ.CURRENT.TRIAL = 1;\n", "CONTROL.STATE = EXIT;\n"});
  const TGameMessages messages = Engine.HandleMessages();
  EXPECT_TRUE(messages.TrialStarted);
  EXPECT_FALSE(messages.Close);
  GameSends({"CONTROL.STATE = EXIT;\n", "ZIZ.CURRENT.TRIAL = 1;\n"});
  EXPECT_TRUE(Engine.HandleMessages().Close);
  // Within the first record every line counts, up to one that closes the window.
  GameSends(
      {"ZIZ.CURRENT.TRIAL = \"\";\nCONTROL.STATE = LOAD;\nCONTROL.STATE = EXIT;\nZIZ.CURRENT.TRIAL "
       "= 2;\n"});
  const TGameMessages lines = Engine.HandleMessages();
  EXPECT_TRUE(lines.Close);
  EXPECT_FALSE(lines.TrialStarted);
  EXPECT_EQ(Engine.TrialCnt, 2);
  EXPECT_EQ(Game.Received().size(), 1u);  // the set-up reply
}

TEST_F(GameEngine, DamagedBatchIsDroppedWhole) {
  // A record whose length runs past the used bytes, planted as a broken game could.
  ASSERT_TRUE(Game.ToProgram.Send("ZIZ.CURRENT.TRIAL = 1;\n"));
  SharedMemory raw;
  ASSERT_TRUE(raw.Open(("mem" + GameChannelName(kChannelFromGame)).c_str(), kChannelMappingSize));
  auto* bytes = static_cast<uint8_t*>(raw.Data());
  bytes[8] = 200;  // the length field of the first record
  const TGameMessages messages = Engine.HandleMessages();
  EXPECT_TRUE(messages.Received);
  EXPECT_FALSE(messages.TrialStarted);
  EXPECT_TRUE(RecordFiles().isEmpty());
}

TEST_F(GameEngine, BeatsAreSentRoundedOnlyWhileTheGameRuns) {
  Engine.Process(Sample(1.0, 812.6f));
  EXPECT_TRUE(Game.Received().empty());
  Engine.GameStarted();
  Engine.Process(Sample(2.0, 812.6f));
  EXPECT_EQ(Game.Received(), std::vector<std::string>{"ZIZ.RR1 = 813\n"});
  Engine.Close();
  EXPECT_EQ(Game.Received(), std::vector<std::string>{"SYS.EXIT = 1\n"});
}

TEST_F(GameEngine, PulseSensorBeatsBeforeTheGameAreNeitherRecordedNorSent) {
  TGameSetup setup = Engine.Setup;
  setup.WithEcg = false;
  Engine.Begin(setup);
  EXPECT_TRUE(Engine.ProcessBeat(Beat(800, 5000)).HasBeat);  // charted
  GameSends({"ZIZ.CURRENT.TRIAL = 1;\n"});
  Engine.HandleMessages();
  Engine.ProcessBeat(Beat(810, 5800));
  EXPECT_TRUE(Game.Received().empty());
  EXPECT_FALSE(Engine.IsRecorded);

  Engine.GameStarted();
  GameSends({"ZIZ.CURRENT.TRIAL = 1;\n"});  // trial 1 records already: nothing changes
  Engine.HandleMessages();
  const TSampleOutcome first = Engine.ProcessBeat(Beat(820, 6620));
  EXPECT_TRUE(first.Rebased);
  Engine.ProcessBeat(Beat(830.5f, 7450.5));
  EXPECT_TRUE(Engine.IsRecorded);
  EXPECT_EQ(Engine.ProcessBeat(Beat(0, 8000)).HasBeat, false);  // no interval: nothing
  EXPECT_EQ(RecordFiles(), QStringList{QStringLiteral("RR.bfd")});
  Engine.Close();
  const auto rr = Records(Folder + QStringLiteral("RR.bfd"));
  ASSERT_EQ(rr.size(), 2u);
  EXPECT_EQ(rr[0].Time, 0.0f);
  EXPECT_FLOAT_EQ(rr[1].Time, 0.8305f);
  EXPECT_EQ(Game.Received(),
            (std::vector<std::string>{"ZIZ.RR1 = 820\n", "ZIZ.RR1 = 830\n", "SYS.EXIT = 1\n"}));
}

// A game that announces the running trial again (a faulty or hostile one) neither
// recreates its files nor moves its time base: what was recorded stays.
TEST_F(GameEngine, RepeatedStartOfTheRecordingTrialIsIgnored) {
  Engine.GameStarted();
  GameSends({"ZIZ.CURRENT.TRIAL = 1;\n"});
  EXPECT_TRUE(Engine.HandleMessages().TrialStarted);
  Engine.Process(Sample(10.0, 800));
  Engine.Process(Sample(10.8, 800));
  for (const char* again : {"ZIZ.CURRENT.TRIAL = 1;\n", "ZIZ.CURRENT.TRIAL = 2;\n"}) {
    SCOPED_TRACE(again);
    GameSends({again});
    const TGameMessages messages = Engine.HandleMessages();
    EXPECT_TRUE(messages.Received);
    EXPECT_FALSE(messages.TrialStarted) << "the charts go on";
  }
  const TSampleOutcome later = Engine.Process(Sample(11.6, 800));
  EXPECT_FALSE(later.Rebased);
  EXPECT_NEAR(later.T, 1.6, 1e-9);
  Engine.Close();
  EXPECT_EQ(Engine.TrialCnt, 1);
  EXPECT_EQ(RecordFiles(), (QStringList{QStringLiteral("ECG.bfd"), QStringLiteral("RR.bfd")}));
  EXPECT_EQ(Records(Folder + QStringLiteral("RR.bfd")).size(), 3u);
  EXPECT_EQ(Records(Folder + QStringLiteral("ECG.bfd")).size(), 3u);
}

TEST_F(GameEngine, GameHoldingAMutexDoesNotStallTheTick) {
  Engine.GameStarted();
  // A game that hangs while holding both channels.
  const pid_t child = testing::SpawnMutexHolder(
      {"mut" + GameChannelName(kChannelFromGame), "mut" + GameChannelName(kChannelToGame)}, false);
  ASSERT_GT(child, 0);
  const auto started = std::chrono::steady_clock::now();
  const TGameMessages messages = Engine.HandleMessages();
  for (int i = 0; i < 3; ++i) {
    Engine.Process(Sample(1.0 + i, 800));
  }
  const auto spent = std::chrono::steady_clock::now() - started;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(messages.Received);  // busy: nothing received this tick
  // Four bounded waits instead of a frozen program (a loose ceiling for loaded machines).
  EXPECT_LT(spent, std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace velmora
