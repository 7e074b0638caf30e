/*
 * Runs the two settings commands: show the dialog, store the choice and report what the operator
 * needs to know. Cancelling leaves everything as it was. A language is only written to the store,
 * whereas a device is applied to the running program first and then written.
 */
#include "app/settings_menu.h"

#include <QAction>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>

#include "app/settings_dialogs.h"
#include "app/user_settings.h"
#include "storage/lang.h"
#include "storage/language_loader.h"
#include "storage/program_paths.h"

namespace velmora {
namespace {

void Tell(QWidget* window, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, window->windowTitle(), text, QMessageBox::Ok, window);
  box.exec();
}

QString NotRemembered(const QString& error) {
  return LangText(u"set.msg.notsaved", QStringLiteral("Выбор не удалось запомнить.\nПричина: %1."))
      .arg(error);
}

}  // namespace

// Offered names "russian" and "German" give Russian, English, German, because the comparison
// ignores case.
QStringList LanguageChoices(const QStringList& offered) {
  QStringList choices{QStringLiteral("Russian"), QStringLiteral("English")};
  for (const QString& name : offered) {
    if (!choices.contains(name, Qt::CaseInsensitive)) {
      choices << name;
    }
  }
  return choices;
}

void ChooseLanguage(QWidget* window, TfmLanguage& dialog, QSettings& store) {
  const std::optional<QString> chosen = dialog.Execute(
      LanguageChoices(OfferedLanguages(ProgramPaths().ProgramFolder)), LanguageName());
  if (!chosen) {
    return;
  }
  QString error;
  // A failed write ends the command here, so the restart message is never shown for a choice that
  // was not kept.
  if (!WriteLanguageChoice(store, *chosen, &error)) {
    Tell(window, QMessageBox::Critical, NotRemembered(error));
    return;
  }
  // Choosing the language already loaded is stored too, but needs no message.
  if (chosen->compare(LanguageName(), Qt::CaseInsensitive) != 0) {
    Tell(window, QMessageBox::Information,
         LangText(u"set.lang.restart",
                  QStringLiteral("Язык «%1» будет включён при следующем запуске программы."))
             .arg(LanguageCaption(*chosen)));
  }
}

void ChooseDevice(QWidget* window, TfmDevice& dialog, QSettings& store, QAction* emulation) {
  const std::optional<TDeviceChoice> chosen =
      dialog.Execute(WiredDeviceEntries(), DeviceChoiceOf(Settings()));
  if (!chosen) {
    return;
  }
  // Set before the write, so the device holds for this run even if storing it fails.
  SetSettings(WithDeviceChoice(Settings(), *chosen));
  if (emulation != nullptr) {
    // Ticking the item from code must not set off its signal handlers; the blocker ends with this
    // block.
    const QSignalBlocker quiet(emulation);
    emulation->setChecked(chosen->Emulation);
  }
  QString error;
  if (!WriteDeviceChoice(store, *chosen, &error)) {
    Tell(window, QMessageBox::Warning,
         NotRemembered(error) + u'\n' +
             LangText(u"set.dev.thisrun", QStringLiteral("Устройство выбрано до закрытия "
                                                         "программы.")));
  }
}

}  // namespace velmora
