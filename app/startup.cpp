#include "app/startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>

#include "app/main_window.h"
#include "storage/lang.h"
#include "storage/program_paths.h"

namespace velmora {

QString InitialiseUnits(const QString& executablePath) {
  InitProgramPaths(executablePath);
  return LoadLanguage(ProgramPaths().ProgramFolder);
}

void ShowLanguageWarning(const QString& text) {
  QString shown = text;
  while (shown.endsWith(u'\n')) {
    shown.chop(1);
  }
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Language warning"), shown, QMessageBox::Ok);
  box.exec();
}

int RunVelmora(QApplication& app) {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  const QString warning = InitialiseUnits(QApplication::applicationFilePath());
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
