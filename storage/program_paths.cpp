#include "storage/program_paths.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {
namespace {

TProgramPaths& Current() {
  static TProgramPaths paths;
  return paths;
}

}  // namespace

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
  Current() = MakeProgramPaths(executablePath);
}

const TProgramPaths& ProgramPaths() {
  return Current();
}

}  // namespace velmora
