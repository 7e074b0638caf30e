#pragma once

// The program's folder layout, the one owner of where the program reads and writes.
// What is shipped (settings, language, sounds, pictures, drivers, the manual) is read from
// the folder of the executable. What the program writes (the database, the password file,
// a language choice, driver logs, the game's results) goes to the data folder: the program
// folder itself while that is writable, so a portable copy stays portable, and otherwise
// (an installed, read-only copy) the user's "$XDG_DATA_HOME/velmora/". Folder paths always
// end with "/". Computed once at start-up, before any window, and constant afterwards.

#include <QString>

namespace velmora {

struct TProgramPaths {
  QString ProgramFolder;  // folder of the executable: the shipped files
  QString DataFolder;     // where the program writes: ProgramFolder or the user's folder
  QString DBRoot;         // DataFolder "DB/": database root; the database proper is its "DATA/"
  QString OptionsFile;    // "options.ini"
  QString SoundsFolder;   // "Sounds/": the beat sound
  QString SkinsFolder;    // "Skins": optional style sheets of the windows
  QString ResFolder;      // "res/": pictures of the index bars
  QString PasswordFile;   // DataFolder "Options.dat": access password
  QString HelpFile;       // the executable's name with ".chm"
  // The user's own "language.ini" in a separate data folder, which names the language
  // instead of the shipped one; empty while the program folder is the data folder (its
  // "Language/language.ini" is then the choice, as always).
  QString LanguageChoiceFile;

  // The data folder is the user's, not the program folder.
  bool HasSeparateDataFolder() const { return DataFolder != ProgramFolder; }
  // Where a file or folder given relative to the program folder is written: the same place
  // in the data folder (for example "GAMES/Trail Sprint/DATA/").
  QString WritePlace(const QString& relativePath) const { return DataFolder + relativePath; }
};

// The layout for an executable at `executablePath` (absolute) whose writes go to
// `dataFolder` (empty: the program folder). Every path is empty for an empty or relative
// executable path: never a guess such as the root folder.
TProgramPaths MakeProgramPaths(const QString& executablePath, const QString& dataFolder = {});

// The user's data folder of the program: "$XDG_DATA_HOME/velmora/", or
// "$HOME/.local/share/velmora/" when XDG_DATA_HOME is unset, empty or relative (as the
// XDG rules say). Empty when neither gives an absolute folder.
QString UserDataFolder(const QString& xdgDataHome, const QString& home);

// The program may write into `folder`: its permission bits grant this user writing (owner,
// group or others, as they apply to the user), and the system agrees (no read-only mount).
// The bits count for root too, so a folder made read-only is read-only for everyone.
bool IsWritableFolder(const QString& folder);

// The layout for an executable at `executablePath`: the program folder is the data folder
// while it is writable, otherwise the user's data folder from the environment.
TProgramPaths ChooseProgramPaths(const QString& executablePath);

// Fixes the layout of MakeProgramPaths, writes in the program folder, for the rest of the
// run (tests, the screenshot program).
void InitProgramPaths(const QString& executablePath);

// The running program's executable as the system names it (/proc/self/exe).
QByteArray NativeExecutablePath();

// `nativePath` as a file name Qt can use. Empty, with `error` set to a message for the
// user, when there is none or it is not valid UTF-8: such bytes cannot be carried in Qt
// file names, and every folder of the program would be wrong.
QString ExecutablePathText(const QByteArray& nativePath, QString* error);

// Fixes the layout for the running program (start-up). A separate data folder is created
// when missing and becomes the current folder, where the device drivers write their logs.
// False with `error`, and nothing fixed, when the program's path cannot be used or its data
// folder cannot be made; the program must then stop.
bool InitProgramPathsForThisProgram(QString* error);

// The layout fixed by InitProgramPaths; all paths empty before it.
const TProgramPaths& ProgramPaths();

// `folder` with "/" separators and exactly one trailing "/".
QString WithTrailingSeparator(const QString& folder);

}  // namespace velmora
