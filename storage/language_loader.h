#pragma once

// Building the language table from the "Language/" folder: "language.ini" names the
// selected language, every "*.xls" workbook in the folder contributes the rows of its
// "ID" column and the selected language's column.

#include <QString>
#include <QStringList>

#include "storage/language_table.h"

namespace velmora {

struct TProgramPaths;

struct TLanguageLoad {
  QString Folder;                            // language folder with "/", empty when none
  QString Name = QStringLiteral("Russian");  // selected language
  TLanguageTable Table;                      // sorted
  QString Warning;  // text of the "Language warning" message; empty: nothing to report
};

// The "Language/" folder inside `programFolder` or the nearest of its parents; empty when
// there is none.
QString FindLanguageFolder(const QString& programFolder);

// The language the program in `programFolder` shows: the one "language.ini" of its language
// folder names, "Russian" when the folder, the file or the line is missing. The game reads
// it too, so that it speaks the program's language.
QString SelectedLanguage(const QString& programFolder);

// The language the running program shows: the one the user's own "language.ini" of a
// separate data folder names (an installed program's folder is read-only), otherwise
// SelectedLanguage of the program folder.
QString ChosenLanguage(const TProgramPaths& paths);

// The languages the workbooks of the language folder of `programFolder` offer: every
// header of their first row but "ID", in the order first met (workbooks by name); empty
// when there is no folder or no workbook.
QStringList OfferedLanguages(const QString& programFolder);

// Loads everything for a program in `programFolder`. Never throws; every problem ends up
// in Warning. A non-empty `languageName` replaces the selection of "language.ini" (the
// report tool's choice of language).
TLanguageLoad LoadLanguageFrom(const QString& programFolder, const QString& languageName = {});

}  // namespace velmora
