#pragma once

// The program's start-up, in its fixed order: units initialised (paths and language),
// application title, main window; then the message loop.

#include <QString>

class QApplication;

namespace velmora {

// Fixes the program's paths for the executable at `executablePath` and loads the language
// table (the language remembered by Settings / Language, else "language.ini") with Qt's
// own texts of that language. Returns the language warning text (empty when there is
// nothing to report).
QString InitialiseUnits(const QString& executablePath);

// Whether Qt's own texts (message box buttons, file dialogs) of the loaded language are
// installed; English needs none.
bool QtTranslationsLoaded();

// Shows `text` in a plain message box without an owner window, titled "Language warning",
// with a single OK button.
void ShowLanguageWarning(const QString& text);

// Runs the whole program: start-up, the main window shown, the message loop. Returns the
// exit code.
int RunVelmora(QApplication& app);

}  // namespace velmora
