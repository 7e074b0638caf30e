// The shipped game as a real second process, with this test on Velmora's side of the two
// channels: it asks for its set-up, greets the player, runs three announced trials on the
// beats it is sent, writes its results and quits when asked to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "exchange/data_exchange.h"
#include "exchange/game_message.h"
#include "platform/sharedmem/shared_memory.h"

namespace velmora {
namespace {

class GameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Channels of this test only, inherited by the game it starts.
    Suffix = ".test" + std::to_string(getpid());
    setenv("VELMORA_GAME_CHANNELS", Suffix.c_str(), 1);
    ASSERT_TRUE(FromGame.Open(GameChannelName(kChannelFromGame).c_str()));
    ASSERT_TRUE(ToGame.Open(GameChannelName(kChannelToGame).c_str()));
    FromGame.Clear();
    ToGame.Clear();
  }
  void TearDown() override {
    if (Game.state() != QProcess::NotRunning) {
      Game.kill();
      Game.waitForFinished(5000);
    }
    FromGame.Close();
    ToGame.Close();
    for (const char* channel : {kChannelFromGame, kChannelToGame}) {
      const std::string name = GameChannelName(channel);
      SharedMemory::Remove(("mem" + name).c_str());
      NamedMutex::Remove(("mut" + name).c_str());
    }
    unsetenv("VELMORA_GAME_CHANNELS");
  }

  void Start(const QStringList& extra) {
    const QString folder = QStringLiteral(VELMORA_PROGRAM_DIR "/GAMES/Trail Sprint");
    Game.setWorkingDirectory(folder);
    Game.setProgram(folder + QStringLiteral("/Velotrek"));
    const QStringList arguments = {QStringLiteral("--data"), Data.path(), QStringLiteral("--lang"),
                                   QStringLiteral("English")};
    Game.setArguments(arguments + extra);
    Game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The game paints offscreen here, whatever display the test runner has.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Game.setProcessEnvironment(environment);
    Game.start();
    ASSERT_TRUE(Game.waitForStarted(10000));
  }

  // The text of the first record the game sent since the last call (as Velmora reads it).
  std::optional<std::string> Receive() {
    std::vector<uint8_t> batch;
    if (!FromGame.Recv(batch)) {
      return std::nullopt;
    }
    const auto first = FirstRecordText(batch);
    return first ? std::optional<std::string>(std::string(*first)) : std::nullopt;
  }

  std::string Suffix;
  TDataExchange FromGame;
  TDataExchange ToGame;
  QProcess Game;
  QTemporaryDir Data;
};

TEST_F(GameProcess, PlaysThreeTrialsForIvanAndQuitsWhenAsked) {
  Start({QStringLiteral("--trial-seconds"), QStringLiteral("1.2")});
  std::vector<std::string> messages;
  int trialEnds = 0;
  QElapsedTimer clock;
  clock.start();
  while (trialEnds < 3 && clock.elapsed() < 60000 && Game.state() == QProcess::Running) {
    if (const auto text = Receive()) {
      messages.push_back(*text);
      for (const TGameEvent event : GameEvents(*text)) {
        if (event == TGameEvent::SetupRequest) {
          ToGame.Send(SetupMessage("\xc8\xe2\xe0\xed"));  // Иван in Windows-1251
        } else if (event == TGameEvent::TrialEnd) {
          ++trialEnds;
        }
      }
    }
    ToGame.Send(RRMessage(850.4));
    Game.waitForFinished(100);  // one tick
  }
  ASSERT_EQ(trialEnds, 3) << "the game did not finish its trials";
  const std::vector<std::string> expected = {
      "CONTROL.STATE = LOAD;\n",    "ZIZ.CURRENT.TRIAL = 1;\n",    "ZIZ.CURRENT.TRIAL = \"\";\n",
      "ZIZ.CURRENT.TRIAL = 2;\n",   "ZIZ.CURRENT.TRIAL = \"\";\n", "ZIZ.CURRENT.TRIAL = 3;\n",
      "ZIZ.CURRENT.TRIAL = \"\";\n"};
  // A repeated set-up request may come before the answer arrived; nothing else.
  std::vector<std::string> withoutRepeats;
  for (const std::string& m : messages) {
    if (withoutRepeats.empty() || m != withoutRepeats.back()) {
      withoutRepeats.push_back(m);
    }
  }
  EXPECT_EQ(withoutRepeats, expected);

  ToGame.Send(kExitMessage);
  ASSERT_TRUE(Game.waitForFinished(20000));
  EXPECT_EQ(Game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Game.exitCode(), 0);

  QFile results(QDir(Data.path()).filePath(QStringLiteral("results.txt")));
  ASSERT_TRUE(results.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(results.readAll());
  EXPECT_TRUE(text.contains(QString::fromUtf8("Player = Иван\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Trials = 3\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Trial3.Beats = ")));
  EXPECT_FALSE(text.contains(QStringLiteral("Trial3.Beats = 0\n")));
}

TEST_F(GameProcess, QuitsAtOnceWhenAskedDuringATrial) {
  Start({QStringLiteral("--trial-seconds"), QStringLiteral("30")});
  QElapsedTimer clock;
  clock.start();
  bool started = false;
  while (!started && clock.elapsed() < 30000 && Game.state() == QProcess::Running) {
    if (const auto text = Receive()) {
      for (const TGameEvent event : GameEvents(*text)) {
        if (event == TGameEvent::SetupRequest) {
          ToGame.Send(SetupMessage("P"));
        }
        started = started || event == TGameEvent::TrialStart;
      }
    }
    Game.waitForFinished(100);
  }
  ASSERT_TRUE(started);
  ToGame.Send(kExitMessage);
  EXPECT_TRUE(Game.waitForFinished(5000));
}

}  // namespace
}  // namespace velmora
