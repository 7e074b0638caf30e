#pragma once

// Starting the game of a game session: the registry value the game reads, its emptied data
// folder, and the process itself, started on its own (the program does not wait for it) and
// watched for whether it still runs. It is ended only when it cannot be told to quit.

#include <QString>
#include <QStringList>

namespace velmora {

class TGameLauncher {
 public:
  // "<program>/GAMES/Trail Sprint/Velotrek" (".exe" on Windows) and its "DATA/" folder.
  static QString GameFile(const QString& programFolder);
  static QString DataFolder(const QString& programFolder);
  // "DEVICE" = "Velmora" under Morwen/Velotrek "ZIZ"; a failure is ignored.
  static void WriteDeviceValue();
  // Deletes every file of `folder` and empties and removes every subfolder; the folder stays.
  static void EmptyFolder(const QString& folder);

  // `arguments` with "--lang" and the program's language added, unless they name one: the
  // game then speaks the language the program shows, whether it came from "language.ini"
  // or was chosen in the program's settings.
  static QStringList ArgumentsWithLanguage(const QStringList& arguments, const QString& language);

  // The three steps of a start click; false when the process did not start.
  bool Start(const QString& programFolder, const QStringList& arguments);
  // The started process has not ended yet.
  bool IsRunning() const;
  // Ends the started process (SIGTERM) when it still runs: for a game that the channel can
  // no longer reach, whose window would otherwise stay.
  void Stop();
  qint64 ProcessId() const { return Pid; }

 private:
  qint64 Pid = 0;
};

}  // namespace velmora
