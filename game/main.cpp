// Velotrek: the trail-riding game that Velmora's game sessions drive with the participant's
// heart rhythm. Velmora starts it from "GAMES/Trail Sprint/"; it talks to Velmora through
// the two game channels and leaves its results in "DATA/".

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

#include "game/game_window.h"
#include "storage/language_loader.h"
#include "storage/program_paths.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velotrek"));
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption trialSeconds(
      QStringLiteral("trial-seconds"),
      QStringLiteral("Length of each trial in seconds (default 120; short ones for tests)."),
      QStringLiteral("seconds"), QStringLiteral("120"));
  const QCommandLineOption language(QStringLiteral("lang"),
                                    QStringLiteral("English or Russian (default: Velmora's)."),
                                    QStringLiteral("language"));
  const QCommandLineOption data(QStringLiteral("data"),
                                QStringLiteral("Folder of the results file (default: DATA)."),
                                QStringLiteral("folder"));
  const QCommandLineOption demo(
      QStringLiteral("demo"), QStringLiteral("Ride with a built-in calm heart, without Velmora."));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save a picture of the window to this PNG file (with --screenshot-at)."),
      QStringLiteral("file"));
  const QCommandLineOption screenshotAt(QStringLiteral("screenshot-at"),
                                        QStringLiteral("Seconds after the start (default 5)."),
                                        QStringLiteral("seconds"), QStringLiteral("5"));
  parser.addOptions({trialSeconds, language, data, demo, screenshot, screenshotAt});
  parser.process(app);

  const QDir gameFolder(QCoreApplication::applicationDirPath());
  velmora::game::TGameOptions options;
  bool ok = false;
  options.TrialSeconds = parser.value(trialSeconds).toDouble(&ok);
  if (!ok || options.TrialSeconds <= 0) {
    options.TrialSeconds = 120;
  }
  // The program folder is two levels up: "<program>/GAMES/Trail Sprint/". Its paths say
  // which language the user chose and where the results go (an installed, read-only
  // program writes them into the user's data folder).
  const velmora::TProgramPaths paths = velmora::ChooseProgramPaths(
      QDir::cleanPath(gameFolder.filePath(QStringLiteral("../../Velmora"))));
  options.Language =
      parser.isSet(language) ? parser.value(language) : velmora::ChosenLanguage(paths);
  const QString results = paths.WritePlace(
      QDir(paths.ProgramFolder).relativeFilePath(gameFolder.filePath(QStringLiteral("DATA"))));
  if (paths.HasSeparateDataFolder()) {
    QDir().mkpath(results);  // a failure is the results file's to report
  }
  options.DataFolder = parser.isSet(data) ? parser.value(data) : results;
  options.Demo = parser.isSet(demo);

  velmora::game::TGameWindow window(options);
  window.show();
  if (parser.isSet(screenshot)) {
    const QString file = parser.value(screenshot);
    QTimer::singleShot(static_cast<int>(parser.value(screenshotAt).toDouble() * 1000), &window,
                       [&window, file] { window.grab().save(file); });
  }
  return QApplication::exec();
}
