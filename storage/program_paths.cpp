#include "storage/program_paths.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "storage/run_value.h"

namespace velmora {

using TCurrentPaths = TRunValue<TProgramPaths>;

QString WithTrailingSeparator(const QString& folder) {
  QString path = QDir::fromNativeSeparators(folder);
  while (path.size() > 1 && path.endsWith(u'/')) {
    path.chop(1);
  }
  if (!path.endsWith(u'/')) {
    path.append(u'/');
  }
  return path;
}

TProgramPaths MakeProgramPaths(const QString& executablePath) {
  const QFileInfo exe(QDir::fromNativeSeparators(executablePath));
  TProgramPaths p;
  if (executablePath.isEmpty() || exe.isRelative()) {
    return p;
  }
  p.ProgramFolder = WithTrailingSeparator(exe.absolutePath());
  p.DBRoot = p.ProgramFolder + QStringLiteral("DB/");
  p.OptionsFile = p.ProgramFolder + QStringLiteral("options.ini");
  p.SoundsFolder = p.ProgramFolder + QStringLiteral("Sounds/");
  p.SkinsFolder = p.ProgramFolder + QStringLiteral("Skins");
  p.ResFolder = p.ProgramFolder + QStringLiteral("res/");
  p.PasswordFile = p.ProgramFolder + QStringLiteral("Options.dat");
  p.HelpFile = p.ProgramFolder + exe.completeBaseName() + QStringLiteral(".chm");
  return p;
}

void InitProgramPaths(const QString& executablePath) {
  TCurrentPaths::Set(MakeProgramPaths(executablePath));
}

QByteArray NativeExecutablePath() {
  QByteArray path(4096, '\0');
  for (;;) {
    const ssize_t length =
        ::readlink("/proc/self/exe", path.data(), static_cast<size_t>(path.size()));
    if (length < 0) {
      return {};
    }
    if (length < path.size()) {
      path.truncate(length);
      return path;
    }
    path.resize(path.size() * 2);  // maybe cut off: try again with more room
  }
}

QString ExecutablePathText(const QByteArray& nativePath, QString* error) {
  if (nativePath.isEmpty()) {
    *error = QStringLiteral("The program cannot find its own folder.");
    return {};
  }
  const QString text = QFile::decodeName(nativePath);
  if (QFile::encodeName(text) == nativePath) {
    return text;
  }
  // Shown as ASCII with the other bytes in hex, as no decoding is right for them.
  static constexpr char kHex[] = "0123456789ABCDEF";
  QString shown;
  for (const char c : nativePath) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += QChar(byte);
    } else {
      shown += QStringLiteral("\\x");
      shown += QChar(kHex[byte >> 4]);
      shown += QChar(kHex[byte & 0xF]);
    }
  }
  *error = QStringLiteral(
               "The program's path \"%1\" is not valid UTF-8 text, so its folders cannot be "
               "named. Rename the folder or move the program to a folder with a UTF-8 name.")
               .arg(shown);
  return {};
}

bool InitProgramPathsForThisProgram(QString* error) {
  const QString path = ExecutablePathText(NativeExecutablePath(), error);
  if (path.isEmpty()) {
    return false;
  }
  InitProgramPaths(path);
  return true;
}

const TProgramPaths& ProgramPaths() {
  return TCurrentPaths::Get();
}

}  // namespace velmora
