#include "app/startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>

#include "app/main_window.h"
#include "app/qt_translations.h"
#include "app/user_settings.h"
#include "storage/lang.h"
#include "storage/program_paths.h"

namespace velmora {

namespace {

// Qt's texts of the language loaded last; replaced when the language is loaded again.
std::unique_ptr<QTranslator>& QtTexts() {
  static std::unique_ptr<QTranslator> texts;
  return texts;
}

// The language chosen in the program outranks a "language.ini" of the user's data folder,
// and that one the program folder's; Qt's own dialogs follow.
QString LoadLanguageOfThisUser() {
  const QString chosen = ReadUserChoices(*OpenUserSettings()).Language;
  const QString warning =
      chosen.isEmpty() ? LoadLanguage(ProgramPaths()) : LoadLanguage(ProgramPaths().ProgramFolder, chosen);
  QtTexts().reset();
  QtTexts() = InstallQtTranslations(LanguageName());
  return warning;
}

}  // namespace

QString InitialiseUnits(const QString& executablePath) {
  InitProgramPaths(executablePath);
  return LoadLanguageOfThisUser();
}

bool QtTranslationsLoaded() {
  return QtTexts() != nullptr;
}

void ShowLanguageWarning(const QString& text) {
  QString shown = text;
  while (shown.endsWith(u'\n')) {
    shown.chop(1);
  }
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Language warning"), shown, QMessageBox::Ok);
  box.exec();
}

// Without a usable program folder nothing can be found (language, settings, drivers,
// database): say why and stop instead of guessing a folder.
void ShowStartupError(const QString& reason) {
  std::fprintf(stderr, "Velmora: %s\n", reason.toUtf8().constData());
  QMessageBox box(
      QMessageBox::Critical, QStringLiteral("Velmora"),
      LangText(u"app.msg.folder", QStringLiteral("Программа не может работать из этой папки.")) +
          QStringLiteral("\n\n") + reason,
      QMessageBox::Ok);
  box.exec();
}

int RunVelmora(QApplication& app) {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QString error;
  if (!InitProgramPathsForThisProgram(&error)) {
    ShowStartupError(error);
    return 2;
  }
  const QString warning = LoadLanguageOfThisUser();
  if (!warning.isEmpty()) {
    ShowLanguageWarning(warning);
  }
  QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));

  TfmMain fmMain;
  fmMain.show();
  const int code = app.exec();
  QtTexts().reset();
  ResetLanguage();
  return code;
}

}  // namespace velmora
