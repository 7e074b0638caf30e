// The game's window without a second process: with its built-in heart it rides through the
// phases and paints each of them; with Velmora's channels it asks for its set-up and says
// goodbye when the player closes it.

#include <unistd.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "exchange/game_message.h"
#include "game/game_window.h"
#include "platform/sharedmem/named_mutex.h"
#include "platform/sharedmem/shared_memory.h"

namespace velmora::game {

class GameWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir Data;

 private slots:
  void init() {
    const std::string suffix = ".w" + std::to_string(getpid());
    setenv("VELMORA_GAME_CHANNELS", suffix.c_str(), 1);
  }
  void cleanup() {
    for (const char* channel : {kChannelFromGame, kChannelToGame}) {
      const std::string name = GameChannelName(channel);
      SharedMemory::Remove(("mem" + name).c_str());
      NamedMutex::Remove(("mut" + name).c_str());
    }
    unsetenv("VELMORA_GAME_CHANNELS");
  }

  void DemoRidesThroughEveryPhaseAndPaintsIt() {
    TGameOptions options;
    options.TrialSeconds = 1.2;
    options.Language = QStringLiteral("English");
    options.DataFolder = Data.path();
    options.Demo = true;
    TGameWindow window(options);
    window.resize(1280, 800);
    window.show();
    QSet<int> painted;
    for (int i = 0; i < 200 && window.Flow().Phase() != TPhase::Finished; ++i) {
      QTest::qWait(50);
      const TPhase phase = window.Flow().Phase();
      if (!painted.contains(static_cast<int>(phase))) {
        const QImage picture = window.grab().toImage();
        QCOMPARE(picture.size(), QSize(1280, 800));
        // Sky at the top, ground at the bottom: the scene was drawn, not a blank window.
        QVERIFY(picture.pixelColor(640, 5) != picture.pixelColor(640, 795));
        painted.insert(static_cast<int>(phase));
      }
    }
    QCOMPARE(window.Flow().Phase(), TPhase::Finished);
    QVERIFY(painted.contains(static_cast<int>(TPhase::Countdown)));
    QVERIFY(painted.contains(static_cast<int>(TPhase::Riding)));
    QVERIFY(painted.contains(static_cast<int>(TPhase::Rest)));
    QCOMPARE(window.Flow().Results().size(), 3u);
    QVERIFY(window.FrameState().ResultsSaved);
    QVERIFY(QFile::exists(Data.filePath(QStringLiteral("results.txt"))));
    QVERIFY(!window.grab().toImage().isNull());  // the summary paints too
  }

  void ClosingTheGameTellsVelmora() {
    TDataExchange fromGame;
    QVERIFY(fromGame.Open(GameChannelName(kChannelFromGame).c_str()));
    TGameOptions options;
    options.DataFolder = Data.path();
    TGameWindow window(options);
    QVERIFY(window.ChannelsOpen());
    window.show();
    QTest::qWait(100);
    window.close();
    std::vector<uint8_t> batch;
    QVERIFY(fromGame.Recv(batch));
    const auto texts = RecordTexts(batch);
    QVERIFY(!texts.empty());
    QCOMPARE(std::string(texts.front()), std::string("CONTROL.STATE = LOAD;\n"));
    QCOMPARE(std::string(texts.back()), std::string("CONTROL.STATE = EXIT;\n"));
  }
};

}  // namespace velmora::game

QTEST_MAIN(velmora::game::GameWindowTest)
#include "game_window_test.moc"
