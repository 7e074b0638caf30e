/*
 * Prepares, starts and watches the external game process. Start writes the device value and
 * empties the data folder before launching, so both are ready when the game begins. The process
 * runs detached, so its id in Pid is the only link kept to it: IsRunning looks that id up, and
 * Stop asks IsRunning before it signals.
 */
#include "sessions/game_launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "storage/lang.h"

namespace velmora {

QString TGameLauncher::GameFile(const QString& programFolder) {
#ifdef Q_OS_WIN
  return programFolder + QStringLiteral("GAMES/Trail Sprint/Velotrek.exe");
#else
  return programFolder + QStringLiteral("GAMES/Trail Sprint/Velotrek");
#endif
}

QString TGameLauncher::DataFolder(const QString& programFolder) {
  return programFolder + QStringLiteral("GAMES/Trail Sprint/DATA/");
}

void TGameLauncher::WriteDeviceValue() {
  QSettings settings(QStringLiteral("Morwen"), QStringLiteral("Velotrek"));
  settings.setValue(QStringLiteral("ZIZ/DEVICE"), QStringLiteral("Velmora"));
  settings.sync();
}

void TGameLauncher::EmptyFolder(const QString& folder) {
  const QDir dir(folder);
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    // isDir() follows links, so a link to a folder is sorted out here and removed as a link;
    // recursing into it would delete files outside `folder`.
    if (entry.isDir() && !entry.isSymLink()) {
      QDir(entry.filePath()).removeRecursively();
    } else {
      QFile::remove(entry.filePath());
    }
  }
}

QStringList TGameLauncher::ArgumentsWithLanguage(const QStringList& arguments,
                                                 const QString& language) {
  QStringList out = arguments;
  const bool named = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& a) {
    return a == QLatin1String("--lang") || a.startsWith(QLatin1String("--lang="));
  });
  // With "en", an empty list becomes "--lang en", while "--lang=de" stays alone.
  if (!named && !language.isEmpty())
    out << QStringLiteral("--lang") << language;
  return out;
}

bool TGameLauncher::Start(const QString& programFolder, const QStringList& arguments) {
  WriteDeviceValue();
  EmptyFolder(DataFolder(programFolder));
  const QString file = GameFile(programFolder);
  qint64 pid = 0;
  // On failure Pid keeps its earlier value, though the data folder has already been emptied.
  if (!QFileInfo(file).isExecutable() ||
      !QProcess::startDetached(file, ArgumentsWithLanguage(arguments, LanguageName()),
                               QFileInfo(file).path(), &pid)) {
    return false;
  }
  Pid = pid;
  return true;
}

bool TGameLauncher::IsRunning() const {
  if (Pid <= 0) {
    return false;
  }
#ifdef Q_OS_LINUX
  // A detached game is nobody's child here; an ended one that its new parent has not yet
  // reaped shows as a zombie ("Z") and counts as ended.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
  if (!stat.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray line = stat.readAll();
  // The name in parentheses may itself contain ")", so the last one counts: in "17 (Velotrek) S 1"
  // it is at index 12 and the state letter at 14.
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
#else
  // Signal 0 only tests for the process; EPERM means it exists but may not be signalled.
  return kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM;
#endif
}

void TGameLauncher::Stop() {
  if (IsRunning()) {
    kill(static_cast<pid_t>(Pid), SIGTERM);
  }
}

}  // namespace velmora
