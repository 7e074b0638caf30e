// The training and monitoring windows on the emulated ECG recorder ("device.emu" of the
// program folder), with the playback clock stepped by the test: each Tick() is 100 ms,
// so a three-minute session runs in a few seconds.

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "acquisition/record_file.h"
#include "platform/charts/draggable_line.h"
#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"
#include "sessions/core/training_common.h"
#include "sessions/core/training_course.h"
#include "sessions/ecg_sweep_panel.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_window.h"
#include "storage/db.h"
#include "tests/support/session_support.h"

namespace velmora {
namespace {

using testing::Records;
using testing::TManualClock;

// The recorder of the window's running session.
TDevice& EcgDevice(const TSessionWindow& window) {
  return static_cast<TEcgBeatSource&>(window.Run()->Source()).Device;
}

QStringList RecordFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.bfd")}, QDir::Files, QDir::Name);
}

}  // namespace

class SessionWindowsTest : public QObject {
  Q_OBJECT

  TSessionConfig Config(const QString& programFolder = QStringLiteral(VELMORA_PROGRAM_DIR "/")) {
    TSessionConfig config;
    config.ProgramFolder = programFolder;
    config.DeviceType = TDeviceModel::EcgRecorder;
    config.EmulationDevice = true;
    config.Clock = &Clock;
    return config;
  }
  void Ticks(TSessionWindow& window, int count) {
    for (int i = 0; i < count; ++i) {
      Clock.Now += 100;
      window.Tick();
    }
  }
  // The training's start: click, then the countdown 4, 3, 2, 1, 0 one second apart.
  void StartWithCountdown(TfmTraining& window) {
    window.sbStart->click();
    QCOMPARE(window.sbStart->text(), QStringLiteral("5"));
    for (const char* shown : {"4", "3", "2", "1"}) {
      Ticks(window, 10);
      window.CountdownTick();
      QCOMPARE(window.sbStart->text(), QLatin1String(shown));
      QVERIFY(!window.IsRecorded);
    }
    Ticks(window, 10);
    window.CountdownTick();
    QVERIFY(window.IsRecorded);
    QCOMPARE(window.sbStart->text(), QStringLiteral("Прервать"));
  }

  TManualClock Clock;

 private slots:
  void initTestCase() {
    // Emulation off, the real driver runs against the simulated recorder (three times
    // the real rate, so that a short recording takes little time).
    qputenv("VELMORA_D2XX", "sim");
    qputenv("VELMORA_D2XX_SIM_DEVICES", "ecg");
    qputenv("VELMORA_D2XX_SIM_SPEED", "3");
  }

  void TrainingRecordsSessionsAndStopsInTheSecond() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QFile stale(folder + QStringLiteral("5_RR.bfd"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    TfmTraining window(Config());
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    QVERIFY(window.Begin(folder, QStringLiteral("03:00"), QStringLiteral("03:00"), 0.5f));
    // The window deletes nothing: earlier recordings go only when the operator agreed,
    // before the window opens.
    QCOMPARE(RecordFiles(folder), QStringList{QStringLiteral("5_RR.bfd")});
    QVERIFY(QFile::remove(folder + QStringLiteral("5_RR.bfd")));
    window.show();
    Ticks(window, 10);
    QCOMPARE(window.sLabelFX11->text(), QStringLiteral("Сессия 1 из 6 — тренинг"));
    QVERIFY(!window.PageControl1->isTabVisible(1));
    QCOMPARE(window.edtRRMin->value(), 300);
    QCOMPARE(window.edtRRMax->value(), 1700);
    QCOMPARE(window.lTime2->text(), QStringLiteral("3:00"));
    // The display runs while idle, its amplitude from the signal's own range: nothing beyond
    // the axis on the first page.
    QVERIFY(window.Sweep()->Chart1->Count(window.Sweep()->Series1) > 0);
    QVERIFY(window.Sweep()->Sweep.MaxV > 800);
    QVERIFY(window.Sweep()->Sweep.MaxV <= window.Sweep()->Chart1->ValueMax());
    QVERIFY(window.Sweep()->Sweep.MinV >= window.Sweep()->Chart1->ValueMin());

    StartWithCountdown(window);
    QVERIFY(RecordFiles(folder).isEmpty());
    Ticks(window, 149);
    QVERIFY(!window.PageControl1->isTabVisible(1));
    Ticks(window, 2);  // 15 s into session 1: threshold, lines and the flower tab
    QVERIFY(window.PageControl1->isTabVisible(1));
    QCOMPARE(window.PageControl1->currentWidget(), window.tsMedia);
    QVERIFY(window.ChartThreshRR1->IsVisible());
    QVERIFY(window.Course()->ThresholdRR > 300);
    QCOMPARE(window.lTime1->text(), QStringLiteral("0:15"));

    int ticks = 0;
    while (!window.Message->IsVisible && ticks++ < 2000) {
      Ticks(window, 1);
    }
    QVERIFY(window.Message->IsVisible);
    QVERIFY(window.isVisible());
    QCOMPARE(window.sLabelFX11->text(), QStringLiteral("Сессия 2 из 6 — тренинг"));
    QCOMPARE(window.sbStart->text(), QStringLiteral("Начать запись"));
    QCOMPARE(RecordFiles(folder),
             (QStringList{QStringLiteral("ECG.bfd"), QStringLiteral("RR.bfd")}));

    const auto ecg = Records(folder + QStringLiteral("ECG.bfd"));
    QCOMPARE(ecg.front().Time, 0.0f);
    QVERIFY(ecg.back().Time <= 180.0f);
    QVERIFY(ecg.size() >= 180u * 500);
    QVERIFY(ecg.size() <= 180u * 500 + 1);
    QCOMPARE(ecg[500].Time, 1.0f);
    const auto rr = Records(folder + QStringLiteral("RR.bfd"));
    QVERIFY(rr.size() > 120);
    std::vector<float> intervals;
    for (std::size_t i = 0; i < rr.size(); ++i) {
      QVERIFY(rr[i].Value > 300 && rr[i].Value < 2000);
      if (i > 0) {
        // Each interval is the time since the beat before it.
        QVERIFY(std::fabs((rr[i].Time - rr[i - 1].Time) * 1000 - rr[i].Value) < 4);
      }
      intervals.push_back(rr[i].Value);
    }
    // Session 2's threshold comes from all of session 1.
    const float expected = TrimmedMeanRR(intervals) * (1 + 0.03f * 0.5f);
    QVERIFY(std::fabs(window.Course()->ThresholdRR - expected) < 0.01f);
    QCOMPARE(window.ChartThreshRR2->Value(), double(window.Course()->ThresholdRR));
    QCOMPARE(window.edtRRMin->value(), int(std::lround(std::max(300.0f, expected * 0.5f))));
    QCOMPARE(window.edtRRMax->value(), int(std::lround(std::min(1700.0f, expected * 1.5f))));
    QVERIFY(window.PageControl1->isTabVisible(1));

    // While the message is on screen the read ticks are skipped.
    const int points = window.Sweep()->Chart1->Count(window.Sweep()->Series1);
    Ticks(window, 5);
    QCOMPARE(window.Sweep()->Chart1->Count(window.Sweep()->Series1), points);
    for (int i = 0; i < 5; ++i) {
      window.Message->CountdownStep();
    }
    QVERIFY(!window.Message->IsVisible);

    // The operator drags a threshold line: both lines and the feedback follow.
    window.SetThreshold(700);
    QCOMPARE(window.ChartThreshRR1->Value(), 700.0);
    QCOMPARE(window.Course()->ThresholdRR, 700.0f);

    StartWithCountdown(window);
    Ticks(window, 20);
    // "Прервать" during session 2 asks first: kept recording, then stopped.
    QStringList asked;
    bool stop = false;
    window.ConfirmStop = [&](const QString& question) {
      asked << question;
      return stop;
    };
    window.sbStart->click();
    QVERIFY(window.isVisible());
    QVERIFY(window.IsRecorded);
    stop = true;
    window.sbStart->click();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[0].contains(QStringLiteral("продолжить")), qPrintable(asked[0]));
    QVERIFY(!window.isVisible());
    QVERIFY(window.Finish());
    QVERIFY(!window.LastResult().Complete);  // an interrupted course
    QCOMPARE(RecordedSessions(folder), 2);
    QCOMPARE(RecordFiles(folder),
             (QStringList{QStringLiteral("2_ECG.bfd"), QStringLiteral("2_RR.bfd"),
                          QStringLiteral("ECG.bfd"), QStringLiteral("RR.bfd")}));
    QVERIFY(Records(folder + QStringLiteral("2_ECG.bfd")).size() >= 900);
    QCOMPARE(Records(folder + QStringLiteral("2_ECG.bfd")).front().Time, 0.0f);
  }

  void SixthSessionClosesTheWindowWithoutMessage() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TfmTraining window(Config());
    QVERIFY(window.Begin(folder, QStringLiteral("00:01"), QString(), 1.0f));
    window.show();
    for (int n = 1; n <= 6; ++n) {
      QCOMPARE(window.sLabelFX11->text(), SessionCaption(n, 0));
      StartWithCountdown(window);
      int ticks = 0;
      while (window.isVisible() && !window.Message->IsVisible && ticks++ < 100) {
        Ticks(window, 1);
      }
      QVERIFY(ticks >= 10 && ticks <= 12);  // the first sample later than 1 s
      if (n < 6) {
        QVERIFY(window.Message->IsVisible);
        window.Message->sButton1->click();  // closed early: the next session waits idle
        QVERIFY(!window.IsRecorded);
      }
    }
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Message->IsVisible);
    QVERIFY(window.Finish());
    QVERIFY(window.LastResult().Complete);
    QCOMPARE(RecordFiles(folder).size(), 12);
    QVERIFY(RecordFiles(folder).contains(QStringLiteral("6_RR.bfd")));
  }

  void CourseStoppedEarlyContinuesWithTheNextSession() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    {
      // Session 1 recorded, then the window closed at the message before session 2.
      TfmTraining window(Config());
      QVERIFY(window.Begin(folder, QStringLiteral("00:01"), QString(), 1.0f));
      window.show();
      StartWithCountdown(window);
      for (int ticks = 0; !window.Message->IsVisible && ticks < 100; ++ticks) {
        Ticks(window, 1);
      }
      window.close();
      QVERIFY(window.Finish());
      QVERIFY(!window.LastResult().Complete);
    }
    QCOMPARE(RecordedSessions(folder), 1);
    const QByteArray first = [&] {
      QFile file(folder + QStringLiteral("RR.bfd"));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    std::vector<float> intervals = RecordedIntervals(folder, 1);
    QVERIFY(!intervals.empty());

    TfmTraining window(Config());
    QVERIFY(window.Begin(folder, QStringLiteral("00:01"), QString(), 1.0f, 2));
    window.show();
    // Session 2 with the threshold of session 1's beats, the flower from the start.
    QCOMPARE(window.sLabelFX11->text(), SessionCaption(2, 0));
    QVERIFY(window.PageControl1->isTabVisible(1));
    QVERIFY(std::fabs(window.Course()->ThresholdRR - TrimmedMeanRR(intervals) * 1.03f) < 0.01f);
    for (int n = 2; n <= 6; ++n) {
      StartWithCountdown(window);
      for (int ticks = 0; window.isVisible() && !window.Message->IsVisible && ticks < 100;
           ++ticks) {
        Ticks(window, 1);
      }
      if (n < 6) {
        window.Message->sButton1->click();
      }
    }
    QVERIFY(!window.isVisible());
    QVERIFY(window.Finish());
    QVERIFY(window.LastResult().Complete);
    QCOMPARE(RecordedSessions(folder), 6);
    QFile file(folder + QStringLiteral("RR.bfd"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), first);  // session 1 as it was
  }

  void MonitoringEndsPastItsLength() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TDB db;
    db.Open(folder + QStringLiteral("DB"));
    QVERIFY(db.Patient->Add(QStringLiteral("Сидорова")));
    db.Patient->SetValue(QStringLiteral("Training.Scale.Time"), QStringLiteral("8"));
    QVERIFY(db.Patient->Update());

    TSessionConfig config = Config();
    // The beat sound plays asynchronously; without an audio device it stays silent.
    config.BeepSound = QStringLiteral(VELMORA_PROGRAM_DIR "/Sounds/beep004.wav");
    TfmTrainingMon window(config);
    window.SetParticipant(db.Patient.get(), QStringLiteral("Сидорова"));
    window.Sweep()->cbScaleAuto->setChecked(false);
    QVERIFY(window.Begin(folder, QStringLiteral("00:10")));
    QCOMPARE(window.Sweep()->edtScaleInterval->value(), 8);
    QVERIFY(window.NoticeText().isEmpty());
    QVERIFY(!window.Sweep()->cbAlgorithmManual->isChecked());
    window.show();
    Ticks(window, 95);  // 9.5 s of raw device time: one page turned
    QCOMPARE(DaysToSeconds(window.Sweep()->Chart1->TimeMin()), 8.0);
    QVERIFY(RecordFiles(folder).isEmpty());

    // The detector controls reach the device at once; the settings are saved on request.
    window.Sweep()->cbAlgorithmManual->setChecked(true);
    QVERIFY(EcgDevice(window).IsManual());
    window.Sweep()->cbInvert->setChecked(true);
    QVERIFY(EcgDevice(window).IsECGInvert());
    window.Sweep()->cbInvert->setChecked(false);
    window.Sweep()->edtAlgorithmSkipTime->setValue(350);
    QVERIFY(db.Patient->GetValue(QStringLiteral("Training.Algorithm.SkipTime")).isEmpty());
    window.sSpeedButton1->click();
    QCOMPARE(db.Patient->GetValue(QStringLiteral("Training.Algorithm.SkipTime")), u"350");
    QCOMPARE(db.Patient->GetValue(QStringLiteral("Training.Algorithm.Manual")), u"1");
    QCOMPARE(db.Patient->GetValue(QStringLiteral("Training.Scale.Time")), u"8");

    window.sbStart->click();
    QCOMPARE(window.sbStart->text(), QStringLiteral("Прервать"));
    Ticks(window, 1);
    QCOMPARE(window.Sweep()->Chart1->TimeMin(), 0.0);  // the chart restarts at 0
    QCOMPARE(window.Sweep()->Chart1->KeyAt(window.Sweep()->Series1, 0), 0.0);
    int ticks = 0;
    while (window.isVisible() && ticks++ < 200) {
      Ticks(window, 1);
    }
    QVERIFY(!window.isVisible());
    QVERIFY(ticks >= 99 && ticks <= 102);
    // The amplitude axis stays as set in the edits without the automatic scale.
    QCOMPARE(window.Sweep()->Chart1->ValueMax(), 800.0);
    QVERIFY(window.Finish());
    const auto ecg = Records(folder + QStringLiteral("ECG.bfd"));
    QCOMPARE(ecg.front().Time, 0.0f);
    QVERIFY(ecg.back().Time <= 10.0f);
    QVERIFY(ecg.size() >= 5000);
    QVERIFY(Records(folder + QStringLiteral("RR.bfd")).size() >= 5);
    QVERIFY(QFile(folder + QStringLiteral("ECG.bfd")).size() > 0);
    // The header names the participant.
    QFile file(folder + QStringLiteral("RR.bfd"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(64).contains("Patient="));
  }

  void MonitoringWindowWritesWhatTheRecorderToolWrites() {
    // The same emulated input through the window (stepped clock) and through
    // velmora-record (real time): the record files are equal byte for byte, since their
    // header holds only the participant's name.
    QTemporaryDir dir;
    const QString byWindow = dir.path() + QStringLiteral("/window/");
    const QString byTool = dir.path() + QStringLiteral("/tool/");
    QVERIFY(QDir().mkpath(byWindow));
    QVERIFY(QDir().mkpath(byTool));
    TfmTrainingMon window(Config());
    window.SetParticipant(nullptr, QStringLiteral("Sidorova"));
    QVERIFY(window.Begin(byWindow, QStringLiteral("00:02")));
    window.show();
    window.sbStart->click();  // before the first sample: both start at the device's start
    int ticks = 0;
    while (window.isVisible() && ticks++ < 100) {
      Ticks(window, 1);
    }
    QVERIFY(!window.isVisible());
    QVERIFY(window.Finish());
    QCOMPARE(window.LastResult().Files.size(), 2);

    QProcess tool;
    tool.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora-record"),
               {QStringLiteral("--emulation"), QStringLiteral("--seconds"), QStringLiteral("2"),
                QStringLiteral("--owner"), QStringLiteral("Sidorova"), byTool});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(RecordFiles(byTool), RecordFiles(byWindow));
    for (const QString& name : RecordFiles(byWindow)) {
      QFile a(byWindow + name);
      QFile b(byTool + name);
      QVERIFY(a.open(QIODevice::ReadOnly));
      QVERIFY(b.open(QIODevice::ReadOnly));
      QVERIFY(!Records(byWindow + name).empty());
      QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
    }
  }

  void RecordFilesThatCannotBeCreatedAreNamedAndNotCounted() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/missing/");
    TfmTrainingMon window(Config());
    QVERIFY(window.Begin(folder, QStringLiteral("00:05")));
    window.show();
    Ticks(window, 2);
    window.sbStart->click();
    Ticks(window, 10);
    QVERIFY(window.isVisible());  // the session goes on
    QVERIFY2(window.NoticeText().contains(QStringLiteral("ECG.bfd")),
             qPrintable(window.NoticeText()));
    window.close();
    QVERIFY(!window.Finish());  // started, but nothing was written
  }

  void SilentDeviceAndMissingPicturesAreReported() {
    // A program folder with the driver but neither "device.emu" nor pictures.
    QTemporaryDir dir;
    const QString program = dir.path() + u'/';
    QVERIFY(QFile::link(QStringLiteral(VELMORA_PROGRAM_DIR "/ecgrec_v2.so"),
                        program + QStringLiteral("ecgrec_v2.so")));
    QDir(program).mkdir(QStringLiteral("exam"));
    TfmTraining window(Config(program));
    QVERIFY(window.NoticeText().contains(QStringLiteral("fon.png")));
    QCOMPARE(window.Pictures.Stages(), 0);
    QVERIFY(window.Begin(program + QStringLiteral("exam/"), QStringLiteral("03:00"), QString(), 1));
    window.show();
    Ticks(window, 29);
    QVERIFY(!window.NoticeText().contains(QStringLiteral("Нет данных")));
    Ticks(window, 1);
    QVERIFY(window.NoticeText().contains(QStringLiteral("Нет данных от устройства")));
    window.close();
    QVERIFY(!window.Finish());
  }

  void MonitoringOnTheRealDriverPath() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TSessionConfig config = Config();
    config.EmulationDevice = false;
    config.Clock = nullptr;
    TfmTrainingMon window(config);
    window.ShowDeviceWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    QVERIFY(window.Begin(folder, QStringLiteral("00:02")));
    window.show();
    window.sbStart->click();
    QElapsedTimer wall;
    wall.start();
    while (window.isVisible() && wall.elapsed() < 20000) {
      QTest::qWait(100);
      window.Tick();
    }
    QVERIFY(!window.isVisible());  // closed itself after 2 s of device time
    QVERIFY(window.Finish());
    const auto ecg = Records(folder + QStringLiteral("ECG.bfd"));
    QVERIFY(ecg.size() >= 1000 && ecg.size() <= 1001);
    QVERIFY(Records(folder + QStringLiteral("RR.bfd")).size() >= 1);
  }

  void DeviceThatDoesNotOpenIsWarnedOnce() {
    QTemporaryDir dir;  // no driver at all
    TfmTrainingMon window(Config(dir.path() + u'/'));
    QStringList warnings;
    window.ShowDeviceWarning = [&warnings](const QString& text) { warnings << text; };
    QVERIFY(!window.Execute(dir.path() + u'/', QStringLiteral("01:00")));
    // What to check, in the program's language: cable, permissions, emulation.
    QCOMPARE(warnings.size(), 1);
    for (const char* remedy :
         {"кабель", "70-velmora-ftdi.rules", "plugdev", "Эмуляция устройства"}) {
      QVERIFY2(warnings[0].contains(QString::fromUtf8(remedy)), qPrintable(warnings[0]));
    }
    QVERIFY(!window.isVisible());
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::SessionWindowsTest)
#include "session_windows_test.moc"
