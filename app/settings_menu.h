#pragma once

// The commands of the settings menu: Language and Device. Both remember the operator's
// choice in the user's settings file (user_settings.h); the language takes effect at the
// next start (every window takes its texts once, when it is made), the device with the
// next session.

#include <QStringList>

class QAction;
class QSettings;
class QWidget;

namespace velmora {

class TfmDevice;
class TfmLanguage;

// The languages offered: Russian (the built-in texts) and English first, then every
// other language the workbooks offer, each once.
QStringList LanguageChoices(const QStringList& offered);

// Settings / Language: the chosen language remembered in `store`; the operator is told
// that it takes effect at the next start, or why it could not be remembered.
void ChooseLanguage(QWidget* window, TfmLanguage& dialog, QSettings& store);

// Settings / Device: the chosen source remembered in `store` and set for this run;
// `emulation` (the menu's check item) follows it.
void ChooseDevice(QWidget* window, TfmDevice& dialog, QSettings& store, QAction* emulation);

}  // namespace velmora
