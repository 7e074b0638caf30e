/*
 * Derives the program's folders and files from the path of its executable and keeps them in one
 * shared run value, which ProgramPaths returns. InitProgramPathsForThisProgram runs the full
 * chain: it reads the path from the system, checks that it can be held as text, chooses where data
 * goes, and creates and enters a separate data folder if one is needed. InitProgramPaths only
 * places everything beside the given executable. The shared value is set last, after the steps
 * that can fail.
 */
#include "storage/program_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <vector>

#include "storage/run_value.h"

namespace velmora {

using TCurrentPaths = TRunValue<TProgramPaths>;

QString WithTrailingSeparator(const QString& folder) {
  QString path = QDir::fromNativeSeparators(folder);
  // Stops at one character so that the root survives: "/a//" is cut to "/a" and ends as "/a/",
  // while "/" stays "/". An empty folder also becomes "/".
  while (path.size() > 1 && path.endsWith(u'/')) {
    path.chop(1);
  }
  if (!path.endsWith(u'/')) {
    path.append(u'/');
  }
  return path;
}

TProgramPaths MakeProgramPaths(const QString& executablePath, const QString& dataFolder) {
  const QFileInfo exe(QDir::fromNativeSeparators(executablePath));
  TProgramPaths p;
  // An empty or relative path yields a default object; ChooseProgramPaths recognises it by its
  // empty ProgramFolder.
  if (executablePath.isEmpty() || exe.isRelative()) {
    return p;
  }
  p.ProgramFolder = WithTrailingSeparator(exe.absolutePath());
  p.DataFolder = dataFolder.isEmpty() ? p.ProgramFolder : WithTrailingSeparator(dataFolder);
  p.DBRoot = p.DataFolder + QStringLiteral("DB/");
  p.OptionsFile = p.ProgramFolder + QStringLiteral("options.ini");
  p.SoundsFolder = p.ProgramFolder + QStringLiteral("Sounds/");
  p.SkinsFolder = p.ProgramFolder + QStringLiteral("Skins");
  p.ResFolder = p.ProgramFolder + QStringLiteral("res/");
  p.PasswordFile = p.DataFolder + QStringLiteral("Options.dat");
  // Only the last suffix is dropped: "app.v2.bin" gives "app.v2.chm".
  p.HelpFile = p.ProgramFolder + exe.completeBaseName() + QStringLiteral(".chm");
  // Not filled in when data lives beside the program; ChosenLanguage then uses the program
  // folder's selection.
  if (p.HasSeparateDataFolder()) {
    p.LanguageChoiceFile = p.DataFolder + QStringLiteral("language.ini");
  }
  return p;
}

QString UserDataFolder(const QString& xdgDataHome, const QString& home) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
  if (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)) {
    return WithTrailingSeparator(xdgDataHome) + QStringLiteral("velmora/");
  }
  if (!home.isEmpty() && QDir::isAbsolutePath(home)) {
    return WithTrailingSeparator(home) + QStringLiteral(".local/share/velmora/");
  }
  // Neither variable is usable; ChooseProgramPaths then stays with the program's own folder.
  return {};
}

namespace {

bool IsInGroup(gid_t group) {
  // Tested separately because getgroups need not list the effective group.
  if (group == ::getegid()) {
    return true;
  }
  // A size of 0 asks only for the number of groups; the second call fetches them. If that one
  // fails, got is -1 and the loop does not run.
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) {
    return false;
  }
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<size_t>(i)] == group) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsWritableFolder(const QString& folder) {
  const QByteArray native = QFile::encodeName(folder);
  struct stat info {};
  if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return false;
  }
  // The bits first: root passes every access check, yet a folder made read-only (an
  // installed program) must stay untouched by it too.
  mode_t bit = S_IWOTH;
  // Exactly one class of bits applies, as in the system's own check. With mode 0575 the owner is
  // refused although the group could write.
  if (info.st_uid == ::geteuid()) {
    bit = S_IWUSR;
  } else if (IsInGroup(info.st_gid)) {
    bit = S_IWGRP;
  }
  if ((info.st_mode & bit) == 0) {
    return false;
  }
  // Asks the system as well, which also covers what the bits do not show, such as a file system
  // mounted read-only. X_OK is included because creating files needs search permission, and
  // AT_EACCESS uses the effective user, as the test above does.
  return ::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

TProgramPaths ChooseProgramPaths(const QString& executablePath) {
  const TProgramPaths inPlace = MakeProgramPaths(executablePath);
  if (inPlace.ProgramFolder.isEmpty() || IsWritableFolder(inPlace.ProgramFolder)) {
    return inPlace;
  }
  const QString data =
      UserDataFolder(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"));
  return data.isEmpty() ? inPlace : MakeProgramPaths(executablePath, data);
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
    // readlink adds no terminator and cuts silently, so a length equal to the buffer size may be
    // incomplete; only a shorter one is accepted.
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
  // Bytes that cannot be decoded are replaced, so encoding the text again gives different bytes.
  // Such a text would name another file and is refused.
  if (QFile::encodeName(text) == nativePath) {
    return text;
  }
  // Shown as ASCII with the other bytes in hex, as no decoding is right for them.
  static constexpr char kHex[] = "0123456789ABCDEF";
  QString shown;
  for (const char c : nativePath) {
    // char may be signed; without the cast a byte above 0x7F could give a negative table index.
    // 0xE9 is shown as "\xE9".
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

namespace {

// Makes the user's data folder (private: it holds the participants' data) and its parents.
bool MakeDataFolder(const QString& folder, QString* error) {
  // The trailing "/" has to go first, or path() would return the folder itself instead of its
  // parent.
  const QString parent = QFileInfo(folder.chopped(1)).path();
  const QByteArray native = QFile::encodeName(folder);
  // Only the parents are left to mkpath. The last folder is made with mode 0700, so it is private
  // from the moment it exists. One that is already there is accepted with its present mode, and
  // isDir rejects a plain file of that name.
  if (QDir().mkpath(parent) && (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST) &&
      QFileInfo(folder).isDir()) {
    return true;
  }
  *error = QStringLiteral("The data folder \"%1\" cannot be created: %2.")
               .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
  return false;
}

}  // namespace

bool InitProgramPathsForThisProgram(QString* error) {
  const QString path = ExecutablePathText(NativeExecutablePath(), error);
  // ExecutablePathText has already filled error when it returns an empty path.
  if (path.isEmpty()) {
    return false;
  }
  const TProgramPaths paths = ChooseProgramPaths(path);
  if (paths.HasSeparateDataFolder()) {
    if (!MakeDataFolder(paths.DataFolder, error)) {
      return false;
    }
    // From here on, relative file names resolve inside the data folder.
    if (!QDir::setCurrent(paths.DataFolder)) {
      *error = QStringLiteral("The data folder \"%1\" cannot be entered.").arg(paths.DataFolder);
      return false;
    }
  }
  // Reached only when every step has succeeded, so a failure leaves the shared paths as they were.
  TCurrentPaths::Set(paths);
  return true;
}

const TProgramPaths& ProgramPaths() {
  return TCurrentPaths::Get();
}

}  // namespace velmora
