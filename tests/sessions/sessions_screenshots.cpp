// sessions_screenshots: opens the training and monitoring windows and the session
// dialogs on the emulated recorder (the training on the emulated pulse sensor too),
// fast-forwards them on a stepped clock and saves a picture of each.
// usage: sessions_screenshots OUTDIR LANGUAGE WIDTHxHEIGHT
// LANGUAGE is a column of the language workbooks ("Russian", "English").

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

#include "platform/charts/time_chart.h"
#include "review/ecg_parameters_dialog.h"
#include "sessions/beats_panel.h"
#include "sessions/core/training_common.h"
#include "sessions/ses_duration_dialog.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_type_dialog.h"
#include "sessions/training_window.h"
#include "storage/lang.h"

namespace {

using namespace velmora;

// Session time here is just a number: it stands still until Ticks adds to it, so minutes of a
// session pass as fast as the loop runs, and real time has no part in it.
class TSteppedClock : public TMonotonicClock {
 public:
  qint64 NowMs() const override { return Now; }
  qint64 Now = 0;
};

// One clock serves all the windows: the configuration in main holds its address and Ticks moves
// it. It is not set back between blocks, so each session starts at the time where the previous one
// ended.
TSteppedClock Clock;
QString OutDir;

// One step is 100 ms of session time, so 10 steps make a second and 300 make 30 s. The clock moves
// before Tick, so that the window sees the new time in the same step.
void Ticks(TSessionWindow& window, int count) {
  for (int i = 0; i < count; ++i) {
    Clock.Now += 100;
    window.Tick();
  }
}

void Save(QWidget* widget, const QString& name) {
  // The second pass takes events that were posted too late for the first, so that the layout has
  // settled before the picture is taken.
  QApplication::processEvents();
  QApplication::processEvents();
  const QString file = OutDir + u'/' + name + QStringLiteral(".png");
  // The widget draws itself into the picture, so other windows on the screen do not show in it. A
  // failed save is reported on stderr and the run goes on to the next picture.
  if (!widget->grab().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  } else {
    std::printf("%s\n", qPrintable(file));
  }
}

// The language table of `language`, from the program folder's workbooks.
bool UseLanguage(const QString& program, const QString& language, QTemporaryDir& dir) {
  // The language choice is written to a temporary folder, so the program folder stays as it was.
  // The workbooks are only linked there.
  const QString folder = dir.path() + QStringLiteral("/Language/");
  QDir().mkpath(folder);
  for (const QString& xls :
       QDir(program + QStringLiteral("Language")).entryList({QStringLiteral("*.xls")})) {
    QFile::link(program + QStringLiteral("Language/") + xls, folder + xls);
  }
  QFile ini(folder + QStringLiteral("language.ini"));
  if (!ini.open(QIODevice::WriteOnly)) {
    return false;
  }
  ini.write("Language=" + language.toLatin1() + "\r\n");
  // Closing writes the buffered text to disk; LoadLanguage is given this folder next and has to
  // find the complete file.
  ini.close();
  const QString warning = LoadLanguage(dir.path() + u'/');
  // A warning is printed but does not count as a failure: false is returned only when language.ini
  // cannot be opened.
  if (!warning.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(warning));
  }
  ReloadTrainingTexts();
  return true;
}

}  // namespace

// Each session lives in a block of its own, so its window is destroyed before the next one opens.
// The exit code is 2 for wrong arguments and 1 when a session does not begin.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The count is taken after QApplication is built, because Qt removes its own options, such as
  // -platform, from argc and argv.
  if (argc != 4) {
    std::fprintf(stderr, "usage: sessions_screenshots OUTDIR LANGUAGE WIDTHxHEIGHT\n");
    return 2;
  }
  OutDir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(OutDir);
  // "1280x800" gives 1280 and 800. A part that is missing or is not a number becomes 0.
  const QStringList size = QString::fromLocal8Bit(argv[3]).split(u'x');
  const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());
  const QString program = QStringLiteral(VELMORA_PROGRAM_DIR "/");
  // Lives until main ends, so the linked workbooks stay in place for all the windows.
  QTemporaryDir languageDir;
  UseLanguage(program, QString::fromLocal8Bit(argv[2]), languageDir);

  TSessionConfig config;
  config.ProgramFolder = program;
  config.DeviceType = TDeviceModel::EcgRecorder;
  config.EmulationDevice = true;
  config.Clock = &Clock;
  // All three sessions are given this one folder; it is deleted with its contents when main
  // returns.
  QTemporaryDir exam;
  const QString folder = exam.path() + u'/';

  {
    TfmTraining training(config);
    training.resize(windowSize);
    if (!training.Begin(folder, QStringLiteral("05:00"), QStringLiteral("05:00"), 0.5f)) {
      return 1;
    }
    training.show();
    Ticks(training, 20);
    training.sbStart->click();
    // No event loop runs here, so the countdown is driven by hand: each of the five passes gives
    // one second of ticks and then one CountdownTick.
    for (int i = 0; i < 5; ++i) {
      Ticks(training, 10);
      training.CountdownTick();
    }
    Ticks(training, 160);  // 16 s: the threshold is set, the flower tab comes forward
    // The operator lowers the threshold a little, so that the flower grows.
    training.SetThreshold(training.Course()->ThresholdRR * 0.93f);
    Ticks(training, 300);
    // A picture of a flower in bloom while the rhythm is above the threshold.
    for (int i = 0; i < 600 && !(training.Course()->Flower.GameRoseIndex >= 7 &&
                                 training.ImgRoseGreen->isVisibleTo(&training));
         ++i) {
      // Single ticks stop the loop at the first moment when both conditions hold. After 600 ticks
      // (60 s) it ends anyway and the picture is taken as things stand. isVisibleTo also looks at
      // the parents in between, so a rose on a hidden page does not count.
      Ticks(training, 1);
    }
    Save(&training, QStringLiteral("training-media"));
    training.PageControl1->setCurrentIndex(0);
    Save(&training, QStringLiteral("training-ecg"));
    training.bSetup->setChecked(true);
    Save(&training, QStringLiteral("training-ecg-settings"));
    training.close();
    training.Finish();
  }
  {
    // The same training on the pulse sensor: the rhythmogram, the block of 20 and the roses.
    TSessionConfig pulse = config;
    // Only the copy is changed: the monitoring below still uses the recorder from config.
    pulse.DeviceType = TDeviceModel::PulseSensor;
    TfmTraining training(pulse);
    training.resize(windowSize);
    if (!training.Begin(folder, QString(), QString(), 0)) {
      return 1;
    }
    training.show();
    Ticks(training, 20);
    training.sbStart->click();
    for (int i = 0; i < 5; ++i) {
      Ticks(training, 10);
      training.CountdownTick();
    }
    // Waits for 60 intervals instead of a fixed time, for at most 2000 ticks (200 s).
    for (int i = 0; i < 2000 && training.Beats()->RR_Num() < 60; ++i) {
      Ticks(training, 1);
    }
    // Lowered as in the first training: a threshold of 800 would become 744.
    training.SetThreshold(training.Course()->ThresholdRR * 0.93f);
    for (int i = 0; i < 2000 && !(training.Course()->Flower.GameRoseIndex >= 5 &&
                                  training.ImgRoseGreen->isVisibleTo(&training));
         ++i) {
      Ticks(training, 1);
    }
    Save(&training, QStringLiteral("training-mini-media"));
    training.PageControl1->setCurrentIndex(0);
    Save(&training, QStringLiteral("training-mini-rhythm"));
    training.close();
    training.Finish();
  }
  {
    TfmTrainingMon monitoring(config);
    monitoring.resize(windowSize);
    if (!monitoring.Begin(folder, QStringLiteral("02:00"))) {
      return 1;
    }
    monitoring.show();
    Ticks(monitoring, 30);
    monitoring.sbStart->click();
    // 473 ticks are 47.3 s after the start button, on top of the 3 s before it.
    Ticks(monitoring, 473);
    Save(&monitoring, QStringLiteral("monitoring"));
    monitoring.bSetup->setChecked(true);
    Save(&monitoring, QStringLiteral("monitoring-settings"));
    monitoring.close();
    monitoring.Finish();
  }
  {
    TfmTrainingType type;
    type.show();
    Save(&type, QStringLiteral("dialog-training-type"));
    TfmSesDuration duration;
    duration.show();
    Save(&duration, QStringLiteral("dialog-training-parameters"));
    TfmSesDurationMon mon{QStringLiteral("05:00")};
    mon.show();
    Save(&mon, QStringLiteral("dialog-monitoring-duration"));
    // The same dialog with 00:05 in place of 05:00, for a picture of how it answers a duration
    // that is too short.
    TfmSesDurationMon tooShort{QStringLiteral("00:05")};
    tooShort.show();
    Save(&tooShort, QStringLiteral("dialog-monitoring-too-short"));
    TfmECGParameters parameters;
    parameters.show();
    Save(&parameters, QStringLiteral("dialog-ecg-parameters"));
    // Declared before the message so that it is destroyed after it: a Qt parent that goes first
    // deletes its children, and this child is on the stack.
    QWidget owner;
    TfmSesMessage message(&owner);
    message.ShowMessage();
    message.CountdownStep();
    Save(&message, QStringLiteral("dialog-session-message"));
    message.close();
    // The question before a course stops and the warning of a device that does not open.
    TfmTraining training(config);
    // This training is never begun or shown and only serves as the owner of the two boxes. They
    // are declared after it and so are destroyed before it.
    const auto stop = StopQuestionBox(
        &training, LangText(u"tf.stop.course_question", QStringLiteral("Остановить курс?")));
    // Opened with show and not exec, which would wait for an answer that nobody gives.
    stop->show();
    Save(stop.get(), QStringLiteral("dialog-stop-question"));
    const auto device = DeviceWarningBox(&training, DeviceNotFoundText());
    device->show();
    Save(device.get(), QStringLiteral("dialog-device-not-found"));
  }
  return 0;
}
