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

// The layout for an executable at `executablePath` (absolute).
TProgramPaths MakeProgramPaths(const QString& executablePath);

// Fixes the layout for the rest of the run (start-up; tests set their own).
void InitProgramPaths(const QString& executablePath);

// The layout fixed by InitProgramPaths; all paths empty before it.
const TProgramPaths& ProgramPaths();

// `folder` with "/" separators and exactly one trailing "/".
QString WithTrailingSeparator(const QString& folder);

}  // namespace velmora
