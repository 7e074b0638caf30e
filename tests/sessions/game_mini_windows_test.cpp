// The pulse-sensor windows on the emulated pulse sensor ("device_mini.emu"): sessions count
// beats on the rhythmogram's page, only RR records are written, and the game variant records
// and sends beats only while the shipped game runs (its test mode as the peer).

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/charts/beat_bars_chart.h"
#include "sessions/beats_panel.h"
#include "sessions/core/training_common.h"
#include "sessions/core/training_mini_engine.h"
#include "sessions/game_window.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_window.h"
#include "storage/lang.h"
#include "tests/sessions/game_test_support.h"

namespace velmora {
namespace {

QStringList RecordFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.bfd")}, QDir::Files, QDir::Name);
}

int FilledBars(const TBeatBarsChart& chart) {
  int filled = 0;
  for (int i = 0; i < chart.BarCount(); ++i) {
    filled += chart.BarAt(i) > 0 ? 1 : 0;
  }
  return filled;
}

}  // namespace

class MiniWindowsTest : public QObject {
  Q_OBJECT

  TSessionConfig Config() {
    TSessionConfig config;
    config.ProgramFolder = QStringLiteral(VELMORA_PROGRAM_DIR "/");
    config.DeviceType = TDeviceModel::PulseSensor;
    config.EmulationDevice = true;
    config.Clock = &Clock;
    return config;
  }
  // Ticks until the window closed or `maxTicks` passed; `realMs` of real time per tick
  // for windows whose game runs on real time.
  int TickUntilClosed(TSessionWindow& window, int maxTicks, int realMs = 0) {
    int ticks = 0;
    while (window.isVisible() && ticks++ < maxTicks) {
      Clock.Now += 100;
      window.Tick();
      if (realMs > 0) {
        QTest::qWait(realMs);
      }
    }
    return ticks;
  }

  testing::TManualClock Clock;

 private slots:
  void init() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

  void MonitoringRecordsOnePageOf301Beats() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TfmTrainingMon window(Config());
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    QVERIFY(window.Begin(folder, QStringLiteral("05:00")));
    window.show();
    QCOMPARE(window.Beats()->Chart1->BarCount(), 300);
    TickUntilClosed(window, 50);
    QVERIFY(window.Beats()->RR_Num() > 0);  // beats are charted while idle
    QVERIFY(RecordFiles(folder).isEmpty());

    window.sbStart->click();
    QCOMPARE(window.Beats()->RR_Num(), 0);
    QCOMPARE(RecordFiles(folder), QStringList{QStringLiteral("RR.bfd")});  // created at once
    // The progress over the page's beats, the elapsed time and the live heart rate.
    TickUntilClosed(window, 100);
    const int beats = window.Run()->RecordedBeats();
    QVERIFY(beats > 5);
    QCOMPARE(window.gTime->value(), beats);
    QCOMPARE(window.lBeats->text(), QStringLiteral("%1 из 301 ударов").arg(beats));
    QVERIFY2(QRegularExpression(QStringLiteral("^ЧСС \\d+ уд/мин$"))
                 .match(window.lHeartRate->text())
                 .hasMatch(),
             qPrintable(window.lHeartRate->text()));
    QCOMPARE(window.lTime1->text(), FormatClock(static_cast<float>(window.Run()->Elapsed())));
    QVERIFY(window.Run()->Elapsed() > 5);
    TickUntilClosed(window, 10000);
    QVERIFY(!window.isVisible());
    QVERIFY(window.Finish());
    QCOMPARE(RecordFiles(folder), QStringList{QStringLiteral("RR.bfd")});  // never an ECG file
    const auto rr = testing::Records(folder + QStringLiteral("RR.bfd"));
    QCOMPARE(rr.size(), 301u);
    QCOMPARE(rr.front().Time, 0.0f);
    for (std::size_t i = 1; i < rr.size(); ++i) {
      // A beat's time is the sum of the intervals before it (the device's beat time).
      QVERIFY(std::abs((rr[i].Time - rr[i - 1].Time) * 1000 - rr[i - 1].Value) < 1.0f);
    }
    QCOMPARE(FilledBars(*window.Beats()->Chart1), 300);  // the 301st beat is not shown
  }

  void MonitoringRunsOnTheSimulatedPulseSensor() {
    setenv("VELMORA_D2XX", "sim", 1);
    setenv("VELMORA_D2XX_SIM_DEVICES", "pulse", 1);
    setenv("VELMORA_D2XX_SIM_SPEED", "2", 1);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TSessionConfig config = Config();
    config.EmulationDevice = false;
    config.Clock = nullptr;
    TfmTrainingMon window(config);
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    const bool opened = window.Begin(folder, QString());
    window.show();
    if (opened) {
      window.sbStart->click();
      for (int i = 0; i < 50; ++i) {  // 5 s of real time
        window.Tick();
        QTest::qWait(100);
      }
      window.close();
    }
    window.Finish();
    unsetenv("VELMORA_D2XX");
    unsetenv("VELMORA_D2XX_SIM_DEVICES");
    unsetenv("VELMORA_D2XX_SIM_SPEED");
    QVERIFY(opened);
    const auto rr = testing::Records(folder + QStringLiteral("RR.bfd"));
    QVERIFY(rr.size() >= 4);
    QCOMPARE(rr.front().Time, 0.0f);
  }

  void RRScaleEditsSetTheRhythmogramAxis() {
    QTemporaryDir dir;
    TfmTrainingMon window(Config());
    QVERIFY(window.Begin(dir.path() + u'/', QString()));
    QCOMPARE(window.Beats()->edtRRMin->value(), 300);
    QCOMPARE(window.Beats()->edtRRMax->value(), 1500);
    window.Beats()->edtRRMin->setValue(1400);
    window.Beats()->edtRRMax->setValue(600);  // the smaller value becomes the minimum
    QCOMPARE(window.Beats()->Chart1->ValueMin(), 600.0);
    QCOMPARE(window.Beats()->Chart1->ValueMax(), 1400.0);
    QVERIFY(!window.Finish());
  }

  void TrainingThresholdAfter20BeatsAndSessionsOf301() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TfmTraining window(Config());
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    QVERIFY(window.Begin(folder, QString(), QString(), 1.25f));  // the level is not used
    window.show();
    QCOMPARE(window.sLabelFX11->text(), QStringLiteral("Сессия 1 из 6 — тренинг"));
    QCOMPARE(window.edtRRMin->value(), 300);
    QCOMPARE(window.edtRRMax->value(), 1700);
    QVERIFY(!window.PageControl1->isTabVisible(1));
    TickUntilClosed(window, 30);

    window.sbStart->click();
    for (int i = 0; i < 5; ++i) {
      TickUntilClosed(window, 10);
      window.CountdownTick();
    }
    QVERIFY(window.IsRecorded);
    QCOMPARE(window.sbStart->text(), QStringLiteral("Прервать"));
    QCOMPARE(window.Beats()->RR_Num(), 0);
    // The media tab and the threshold come with the 20th recorded beat, not before.
    while (window.Beats()->RR_Num() < 19) {
      TickUntilClosed(window, 1);
    }
    QVERIFY(!window.PageControl1->isTabVisible(1));
    while (window.Beats()->RR_Num() < 20) {
      TickUntilClosed(window, 1);
    }
    QVERIFY(window.PageControl1->isTabVisible(1));
    QCOMPARE(window.PageControl1->currentWidget(), window.tsMedia);
    QVERIFY(window.Course()->ThresholdRR > 300);

    int ticks = 0;
    while (!window.Message->IsVisible && ticks++ < 10000) {
      TickUntilClosed(window, 1);
    }
    QVERIFY(window.Message->IsVisible);
    QCOMPARE(window.sLabelFX11->text(), QStringLiteral("Сессия 2 из 6 — тренинг"));
    QCOMPARE(RecordFiles(folder), QStringList{QStringLiteral("RR.bfd")});
    const auto rr = testing::Records(folder + QStringLiteral("RR.bfd"));
    QCOMPARE(rr.size(), 301u);
    QCOMPARE(rr.front().Time, 0.0f);
    // Session 2's threshold: the trimmed mean of session 1 raised by 2.25 %.
    std::vector<float> intervals;
    for (const auto& record : rr) {
      intervals.push_back(record.Value);
    }
    const float expected = TrimmedMeanRR(intervals) * 1.0225f;
    QVERIFY(std::abs(window.Course()->ThresholdRR - expected) < 0.01f);
    window.close();
    QVERIFY(window.Finish());
  }

  void TrainingStopButtonSpeaksTheProgramsLanguage() {
    // The English table from the program folder's workbooks, through a language.ini of our own.
    QTemporaryDir languages;
    const QString folder = languages.path() + QStringLiteral("/Language/");
    QVERIFY(QDir().mkpath(folder));
    const QString program = QStringLiteral(VELMORA_PROGRAM_DIR) + QStringLiteral("/Language/");
    for (const QString& xls : QDir(program).entryList({QStringLiteral("*.xls")})) {
      QVERIFY(QFile::link(program + xls, folder + xls));
    }
    QFile ini(folder + QStringLiteral("language.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("Language=English\r\n");
    ini.close();
    QVERIFY(LoadLanguage(languages.path() + u'/').isEmpty());
    ReloadTrainingTexts();
    const auto restore = qScopeGuard([] {
      ResetLanguage();
      ReloadTrainingTexts();
    });

    QTemporaryDir dir;
    TfmTraining window(Config());
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    QVERIFY(window.Begin(dir.path() + u'/', QString(), QString(), 1.25f));
    window.show();
    TickUntilClosed(window, 30);
    window.sbStart->click();
    for (int i = 0; i < 5; ++i) {
      TickUntilClosed(window, 10);
      window.CountdownTick();
    }
    QVERIFY(window.IsRecorded);
    QCOMPARE(window.sbStart->text(), QStringLiteral("Stop"));
  }

  void TrainingEngineThresholdAtMean800Is818() {
    TTrainingMiniEngine engine;
    QTemporaryDir dir;
    engine.BeginCourse(dir.path() + u'/', QStringLiteral("Owner"), 8);
    engine.NewSession(1);
    engine.StartRecording();
    for (int i = 0; i < 301; ++i) {
      engine.Process(ToSourceItem(TPulseBeat{800, 1000.0 + 800.0 * i}));
    }
    QCOMPARE(engine.SDRR.size(), 301u);
    QVERIFY(!engine.EndSession());
    const TThreshold axis = engine.NewSession(2);
    QCOMPARE(engine.ThresholdRR, 818.0f);
    QCOMPARE(axis.RRMin, 409.0f);
    QCOMPARE(axis.RRMax, 1227.0f);
    // The feedback compares the latest interval with the threshold.
    engine.StartRecording();
    engine.Process(ToSourceItem(TPulseBeat{818, 0}));
    QVERIFY(engine.AfterTick(1).Green);
    engine.Process(ToSourceItem(TPulseBeat{817, 818}));
    QVERIFY(!engine.AfterTick(2).Green);
  }

  void GameRecordsOnlyRRWhileTheGameRuns() {
    testing::OwnGameChannels channels;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TfmTrainingGame window(Config());
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    window.ShowStartError = [](const QString& text) { QFAIL(qPrintable(text)); };
    window.GameArguments = {QStringLiteral("--trial-seconds"), QStringLiteral("3")};
    QVERIFY(window.Begin(folder, QString::fromUtf8("Иван")));
    window.show();
    testing::GamePeer listener;  // sees what the window sends to the game before it starts
    TickUntilClosed(window, 30);
    // Beats before the game starts are charted but neither recorded nor sent.
    QVERIFY(window.Beats()->RR_Num() > 0);
    QVERIFY(RecordFiles(folder).isEmpty());
    QVERIFY(listener.Received().empty());

    window.sbStart->click();
    QVERIFY(window.Engine()->IsGameRunning);
    QCOMPARE(window.Beats()->RR_Num(), 0);  // the rhythmogram starts over with the game
    TickUntilClosed(window, 600, 100);
    QVERIFY2(!window.isVisible(), "the window did not close after the third trial");
    QVERIFY(window.Finish());
    QCOMPARE(RecordFiles(folder),
             (QStringList{QStringLiteral("2_RR.bfd"), QStringLiteral("3_RR.bfd"),
                          QStringLiteral("RR.bfd")}));
    for (const char* prefix : {"", "2_", "3_"}) {
      const auto rr = testing::Records(folder + prefix + QStringLiteral("RR.bfd"));
      QVERIFY(!rr.empty());
      QCOMPARE(rr.front().Time, 0.0f);  // the first beat of each trial
    }
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::MiniWindowsTest)
#include "game_mini_windows_test.moc"
