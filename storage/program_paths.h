#pragma once

// The program's fixed folder layout. Everything lies under the folder of the executable;
// folder paths always end with "/". Computed once at start-up, before any window, and
// constant afterwards.

#include <QString>

namespace velmora {

struct TProgramPaths {
  QString ProgramFolder;  // folder of the executable
  QString DBRoot;         // "DB/": database root; the database proper is its "DATA/"
  QString OptionsFile;    // "options.ini"
  QString SoundsFolder;   // "Sounds/": the beat sound
  QString SkinsFolder;    // "Skins": optional style sheets of the windows
  QString ResFolder;      // "res/": pictures of the index bars
  QString PasswordFile;   // "Options.dat": access password
  QString HelpFile;       // the executable's name with ".chm"
};

// The layout for an executable at `executablePath` (absolute). Every path is empty for
// an empty or relative one: never a guess such as the root folder.
TProgramPaths MakeProgramPaths(const QString& executablePath);

// Fixes the layout for the rest of the run (start-up; tests set their own).
void InitProgramPaths(const QString& executablePath);

// The running program's executable as the system names it (/proc/self/exe).
QByteArray NativeExecutablePath();

// `nativePath` as a file name Qt can use. Empty, with `error` set to a message for the
// user, when there is none or it is not valid UTF-8: such bytes cannot be carried in Qt
// file names, and every folder of the program would be wrong.
QString ExecutablePathText(const QByteArray& nativePath, QString* error);

// Fixes the layout for the running program (start-up). False with `error`, and nothing
// fixed, when its path cannot be used; the program must then stop.
bool InitProgramPathsForThisProgram(QString* error);

// The layout fixed by InitProgramPaths; all paths empty before it.
const TProgramPaths& ProgramPaths();

// `folder` with "/" separators and exactly one trailing "/".
QString WithTrailingSeparator(const QString& folder);

}  // namespace velmora
