/*
 * Keeps the loaded language in one shared run value and answers text, folder and name requests
 * from it. Each load replaces that value as a whole, even when it ends with a warning.
 */
#include "storage/lang.h"

#include "storage/language_loader.h"
#include "storage/program_paths.h"
#include "storage/run_value.h"

namespace velmora {

using TCurrentLanguage = TRunValue<TLanguageLoad>;

QString LoadLanguage(const QString& programFolder, const QString& languageName) {
  TCurrentLanguage::Set(LoadLanguageFrom(programFolder, languageName));
  return TCurrentLanguage::Get().Warning;
}

QString LoadLanguage(const TProgramPaths& paths) {
  // The chosen name is passed explicitly, so it overrides the one in the language folder's own
  // "language.ini".
  TCurrentLanguage::Set(LoadLanguageFrom(paths.ProgramFolder, ChosenLanguage(paths)));
  return TCurrentLanguage::Get().Warning;
}

QString LangText(QStringView id, const QString& def) {
  return TCurrentLanguage::Get().Table.Lookup(id, def);
}

QString LanguageFolder() {
  return TCurrentLanguage::Get().Folder;
}

QString LanguageName() {
  return TCurrentLanguage::Get().Name;
}

void ResetLanguage() {
  TCurrentLanguage::Set(TLanguageLoad());
}

}  // namespace velmora
