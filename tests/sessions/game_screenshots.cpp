// Pictures of a game session: the session window on the left with the emulated recorder (or
// pulse sensor), the game it started on the right, mid-trial. Run under Xvfb by
// scripts/game_screenshots.sh:
//   game_session_screenshots <program folder> <output folder> [ecg|mini]
// writes session.png (the session window), screen.png (the whole screen) and game.png (the
// game's own picture).

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "sessions/game_window.h"
#include "storage/lang.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) {
    qWarning("usage: game_session_screenshots <program folder> <output folder> [ecg|mini]");
    return 2;
  }
  const QString program = QDir(args[1]).absolutePath() + u'/';
  const QString out = QDir(args[2]).absolutePath() + u'/';
  const bool mini = args.size() > 3 && args[3] == QStringLiteral("mini");
  QDir().mkpath(out);
  velmora::LoadLanguage(program);

  velmora::TSessionConfig config;
  config.ProgramFolder = program;
  config.DeviceType =
      mini ? velmora::TDeviceModel::PulseSensor : velmora::TDeviceModel::EcgRecorder;
  config.EmulationDevice = true;

  QTemporaryDir examination;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int split = screen.width() * 2 / 5;
  // The game fills the right part of the screen (X11's -geometry of the first window).
  const QStringList gameArguments = {
      QStringLiteral("--trial-seconds"),
      QStringLiteral("60"),
      QStringLiteral("--screenshot"),
      out + QStringLiteral("game.png"),
      QStringLiteral("--screenshot-at"),
      QStringLiteral("16"),
      QStringLiteral("-geometry"),
      QStringLiteral("%1x%2+%3+0").arg(screen.width() - split).arg(screen.height()).arg(split)};

  std::unique_ptr<velmora::TSessionWindow> window;
  QPushButton* start = nullptr;
  {
    // The configured device (mini: the pulse sensor) gives the window its panel.
    auto* game = new velmora::TfmTrainingGame(config);
    game->GameArguments = gameArguments;
    game->Begin(examination.path() + u'/', QString::fromUtf8("Иван"));
    window.reset(game);
  }
  start = window->sbStart;
  window->setGeometry(0, 0, split, screen.height());
  window->show();
  window->Timer1->start();

  QTimer::singleShot(1500, start, &QPushButton::click);
  QTimer::singleShot(19000, [&] {
    window->grab().save(out + QStringLiteral("session.png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("screen.png"));
    window->close();  // the game is told to quit
  });
  QTimer::singleShot(20500, &app, &QApplication::quit);
  return QApplication::exec();
}
