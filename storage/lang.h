#pragma once

// The localisation unit: every user-visible text has a dotted identifier ("mf.caption")
// and a built-in Russian text; the language table loaded once at start-up replaces the
// built-in texts by translations. Read-only after loading, for the whole run.

#include <QString>
#include <QStringView>

namespace velmora {

struct TProgramPaths;

// Builds the table for the program in `programFolder` (once, before any window). Returns
// the text to show in a message box titled "Language warning", empty when all went well.
// A non-empty `languageName` replaces the selection of "language.ini" (the operator's
// choice remembered by the program).
QString LoadLanguage(const QString& programFolder, const QString& languageName = {});
// The same for the running program, in the language the user chose (ChosenLanguage).
QString LoadLanguage(const TProgramPaths& paths);

// The translation of `id` with "^n" turned into CR LF; `def` when there is none.
QString LangText(QStringView id, const QString& def = QString());

// The language folder with a trailing "/" (empty when none was found) and the selected
// language's name; report templates are named after them.
QString LanguageFolder();
QString LanguageName();

// Forgets the loaded table: built-in texts everywhere, "Russian", no folder.
void ResetLanguage();

}  // namespace velmora
