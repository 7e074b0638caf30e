#include "app/startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>
#include <cstdio>

#include "app/main_window.h"
#include "storage/lang.h"
#include "storage/program_paths.h"

namespace velmora {

QString InitialiseUnits(const QString& executablePath) {
  InitProgramPaths(executablePath);
  return LoadLanguage(ProgramPaths());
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
  const QString warning = LoadLanguage(ProgramPaths());
  if (!warning.isEmpty()) {
    ShowLanguageWarning(warning);
  }
  QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));

  TfmMain fmMain;
  fmMain.show();
  const int code = app.exec();
  ResetLanguage();
  return code;
}

}  // namespace velmora
