// The game session windows on the emulated devices, with the shipped game as the real peer
// process in its test mode (short trials). The device runs on a clock stepped by the test;
// the game on real time, so every tick also waits 100 ms of real time.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/charts/time_chart.h"
#include "sessions/ecg_sweep_panel.h"
#include "sessions/game_launcher.h"
#include "sessions/game_window.h"
#include "tests/exchange/channel_test_support.h"
#include "tests/sessions/game_test_support.h"

namespace velmora {
namespace {

QStringList RecordFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.bfd")}, QDir::Files, QDir::Name);
}

const QString kProgram = QStringLiteral(VELMORA_PROGRAM_DIR "/");

}  // namespace

class GameWindowsTest : public QObject {
  Q_OBJECT

  TSessionConfig Config(TDeviceModel model = TDeviceModel::EcgRecorder) {
    TSessionConfig config;
    config.ProgramFolder = kProgram;
    config.DeviceType = model;
    config.EmulationDevice = true;
    config.Clock = &Clock;
    return config;
  }
  // Ticks until the window closed or `maxTicks` passed; each tick 100 ms on both clocks.
  int TickUntilClosed(TSessionWindow& window, int maxTicks) {
    int ticks = 0;
    while (window.isVisible() && ticks++ < maxTicks) {
      Clock.Now += 100;
      window.Tick();
      QTest::qWait(100);
    }
    return ticks;
  }
  QString DataFile() const {
    return TGameLauncher::DataFolder(kProgram) + QStringLiteral("results.txt");
  }

  testing::TManualClock Clock;
  std::unique_ptr<testing::OwnGameChannels> Channels;

 private slots:
  void init() {
    // The game started by the windows paints offscreen and uses this test's channels.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Channels = std::make_unique<testing::OwnGameChannels>();
  }
  void cleanup() { Channels.reset(); }

  void GameDrivesThreeTrialsAndTheWindowClosesAfterTheThird() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // Whatever an earlier game left in its data folder goes at the start.
    QDir().mkpath(TGameLauncher::DataFolder(kProgram) + QStringLiteral("old/deeper"));
    QFile stale(TGameLauncher::DataFolder(kProgram) + QStringLiteral("old/deeper/x.txt"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    TfmTrainingGame window(Config());
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    window.ShowStartError = [](const QString& text) { QFAIL(qPrintable(text)); };
    window.GameArguments = {QStringLiteral("--trial-seconds"), QStringLiteral("1.5")};
    QVERIFY(window.DataReader.IsOpen());
    QVERIFY(window.DataWriter.IsOpen());
    QVERIFY(window.Begin(folder, QString::fromUtf8("Иван")));
    window.show();
    TickUntilClosed(window, 5);
    QVERIFY(window.Sweep()->Chart1->Count(window.Sweep()->Series1) >
            0);  // the ECG runs before the game
    QCOMPARE(window.sbStart->text(), QStringLiteral("Начать запись"));

    window.sbStart->click();
    QVERIFY(window.Engine()->IsGameRunning);
    QCOMPARE(window.sbStart->text(), QStringLiteral("Прервать"));
    QCOMPARE(QSettings(QStringLiteral("Morwen"), QStringLiteral("Velotrek"))
                 .value(QStringLiteral("ZIZ/DEVICE"))
                 .toString(),
             QStringLiteral("Velmora"));
    QVERIFY(!QDir(TGameLauncher::DataFolder(kProgram) + QStringLiteral("old")).exists());
    QVERIFY(QDir(TGameLauncher::DataFolder(kProgram)).exists());

    TickUntilClosed(window, 600);
    QVERIFY2(!window.isVisible(), "the window did not close after the third trial");
    QVERIFY(window.Finish());
    QCOMPARE(window.Engine()->TrialCnt, 4);
    QCOMPARE(RecordFiles(folder),
             (QStringList{QStringLiteral("2_ECG.bfd"), QStringLiteral("2_RR.bfd"),
                          QStringLiteral("3_ECG.bfd"), QStringLiteral("3_RR.bfd"),
                          QStringLiteral("ECG.bfd"), QStringLiteral("RR.bfd")}));
    for (const char* prefix : {"", "2_", "3_"}) {
      const auto ecg = testing::Records(folder + prefix + QStringLiteral("ECG.bfd"));
      QVERIFY(ecg.size() > 300);  // about 1.5 s at 500 samples a second
      QCOMPARE(ecg.front().Time, 0.0f);
    }
    // The game got its SYS.EXIT with the close and leaves; its results name the player
    // sent in Windows-1251.
    for (int i = 0; i < 100 && window.Game.IsRunning(); ++i) {
      QTest::qWait(100);
    }
    QVERIFY(!window.Game.IsRunning());
    QFile results(DataFile());
    QVERIFY(results.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(results.readAll());
    QVERIFY(text.contains(QString::fromUtf8("Player = Иван\n")));
    QVERIFY(text.contains(QStringLiteral("Trials = 3\n")));
  }

  void GameProcessEndingClosesTheWindow() {
    QTemporaryDir dir;
    TfmTrainingGame window(Config());
    window.GameArguments = {QStringLiteral("--trial-seconds"), QStringLiteral("60")};
    QVERIFY(window.Begin(dir.path() + u'/', QStringLiteral("P")));
    window.show();
    window.sbStart->click();
    QVERIFY(window.Engine()->IsGameRunning);
    TickUntilClosed(window, 5);
    QVERIFY(window.isVisible());
    // The game quits on its own (here: asked through the channel by a third party).
    testing::GamePeer program;
    TDataExchange toGame;
    QVERIFY(toGame.Open(GameChannelName(kChannelToGame).c_str()));
    QVERIFY(toGame.Send(kExitMessage));
    TickUntilClosed(window, 100);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Finish());  // no trial: nothing recorded
  }

  // The game speaks the program's language (chosen in the settings or in "language.ini"),
  // unless the arguments already name one.
  void GameIsToldTheProgramsLanguage() {
    const QStringList trial{QStringLiteral("--trial-seconds"), QStringLiteral("3")};
    QStringList told = trial;
    told << QStringLiteral("--lang") << QStringLiteral("English");
    QCOMPARE(TGameLauncher::ArgumentsWithLanguage(trial, QStringLiteral("English")), told);
    const QStringList named{QStringLiteral("--lang"), QStringLiteral("Russian")};
    QCOMPARE(TGameLauncher::ArgumentsWithLanguage(named, QStringLiteral("English")), named);
    const QStringList joined{QStringLiteral("--lang=Russian")};
    QCOMPARE(TGameLauncher::ArgumentsWithLanguage(joined, QStringLiteral("English")), joined);
    QCOMPARE(TGameLauncher::ArgumentsWithLanguage(trial, QString()), trial);
  }

  void FailedStartLeavesTheWindowAsItWas() {
    QTemporaryDir dir;
    TGameLauncher launcher;
    QString shown;
    const QString empty = dir.path() + u'/';
    QVERIFY(!game_window::StartGame(launcher, empty, {},
                                    [&shown](const QString& text) { shown = text; }));
    QVERIFY(!launcher.IsRunning());
    QCOMPARE(shown, QStringLiteral("Ошибка запуска исполняемого файла:") +
                        QDir::toNativeSeparators(TGameLauncher::GameFile(empty)));
  }

  // A channel object that is not safely the user's (here: readable by everyone, as another
  // local user could have laid it out first) is not used: the start says so in the window
  // and starts no game.
  void ForeignChannelObjectStartsNoGame() {
    const std::string path =
        "/dev/shm" + SharedMemory::SystemName(("mem" + GameChannelName(kChannelFromGame)).c_str());
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QVERIFY(fchmod(fd, 0644) == 0 && ftruncate(fd, kChannelMappingSize) == 0);
    close(fd);
    QTemporaryDir dir;
    TfmTrainingGame window(Config());
    window.ShowStartError = [](const QString& text) { QFAIL(qPrintable(text)); };
    QVERIFY(!window.DataReader.IsOpen());
    QVERIFY(window.Begin(dir.path() + u'/', QStringLiteral("P")));
    window.show();
    window.sbStart->click();
    QVERIFY(!window.Engine()->IsGameRunning);
    QVERIFY(!window.Game.IsRunning());
    QVERIFY2(window.NoticeText().contains(QStringLiteral("Канал связи с игрой недоступен")),
             qPrintable(window.NoticeText()));
    QVERIFY2(window.NoticeText().contains(QStringLiteral("0644")), qPrintable(window.NoticeText()));
    QCOMPARE(window.sbStart->text(), QStringLiteral("Начать запись"));
    window.close();
  }

  // A channel whose header was damaged after the window opened it (or left so by an earlier
  // run) is set up afresh by the start, so the game connects and its trial records.
  void DamagedChannelHeaderIsRepairedByTheStart() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TfmTrainingGame window(Config());
    window.ShowStartError = [](const QString& text) { QFAIL(qPrintable(text)); };
    window.GameArguments = {QStringLiteral("--trial-seconds"), QStringLiteral("30")};
    QVERIFY(window.Begin(folder, QStringLiteral("P")));
    window.show();
    for (const char* channel : {kChannelFromGame, kChannelToGame}) {
      testing::RawChannel(GameChannelName(channel)).SetField(0, 9);
    }
    window.sbStart->click();
    QVERIFY(window.Engine()->IsGameRunning);
    for (int i = 0; i < 100 && !window.Engine()->Recorder.IsRecording(); ++i) {
      TickUntilClosed(window, 1);
    }
    QVERIFY2(window.Engine()->Recorder.IsRecording(), "the game never started its first trial");
    QVERIFY(window.NoticeText().isEmpty());
    window.close();
    for (int i = 0; i < 100 && window.Game.IsRunning(); ++i) {
      QTest::qWait(100);
    }
    QVERIFY(!window.Game.IsRunning());
  }

  // A peer that breaks the channel during the session (here: cuts the object to nothing)
  // cannot take the program down; the game is stopped, its window does not stay, and the
  // window says why. What was recorded stays.
  void ChannelBrokenDuringTheSessionStopsTheGame() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TfmTrainingGame window(Config());
    window.ShowStartError = [](const QString& text) { QFAIL(qPrintable(text)); };
    window.GameArguments = {QStringLiteral("--trial-seconds"), QStringLiteral("30")};
    QVERIFY(window.Begin(folder, QStringLiteral("P")));
    window.show();
    window.sbStart->click();
    QVERIFY(window.Engine()->IsGameRunning);
    for (int i = 0; i < 100 && !window.Engine()->Recorder.IsRecording(); ++i) {
      TickUntilClosed(window, 1);
    }
    QVERIFY(window.Engine()->Recorder.IsRecording());
    TickUntilClosed(window, 15);  // beats go to the game
    const int fd = shm_open(
        SharedMemory::SystemName(("mem" + GameChannelName(kChannelToGame)).c_str()).c_str(), O_RDWR,
        0);
    QVERIFY(fd >= 0);
    QVERIFY(ftruncate(fd, 0) == 0);
    close(fd);
    TickUntilClosed(window, 15);
    QVERIFY(window.isVisible());
    QVERIFY(!window.Engine()->IsGameRunning);
    QVERIFY(!window.Engine()->Recorder.IsRecording());
    QVERIFY2(window.NoticeText().contains(QStringLiteral("Канал связи с игрой недоступен")),
             qPrintable(window.NoticeText()));
    for (int i = 0; i < 50 && window.Game.IsRunning(); ++i) {
      QTest::qWait(100);
    }
    QVERIFY2(!window.Game.IsRunning(), "the game stayed");
    window.close();
    QVERIFY(window.Finish());
    QVERIFY(testing::Records(folder + QStringLiteral("ECG.bfd")).size() > 300);
  }

  void ClosingTellsTheGameToQuit() {
    QTemporaryDir dir;
    TfmTrainingGame window(Config());
    QVERIFY(window.Begin(dir.path() + u'/', QStringLiteral("P")));
    window.show();
    testing::GamePeer game;
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(game.Received(), std::vector<std::string>{"SYS.EXIT = 1\n"});
    // Esc ends the dialog another way; the game is told all the same, once.
    QVERIFY(window.Begin(dir.path() + u'/', QStringLiteral("P")));
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    window.close();
    QCOMPARE(game.Received(), std::vector<std::string>{"SYS.EXIT = 1\n"});
    QVERIFY(!window.Finish());
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::GameWindowsTest)
#include "game_windows_test.moc"
