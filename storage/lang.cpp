#include "storage/lang.h"

#include "storage/language_loader.h"

namespace velmora {
namespace {

TLanguageLoad& Current() {
  static TLanguageLoad language;
  return language;
}

}  // namespace

QString LoadLanguage(const QString& programFolder) {
  Current() = LoadLanguageFrom(programFolder);
  return Current().Warning;
}

QString LangText(QStringView id, const QString& def) {
  return Current().Table.Lookup(id, def);
}

QString LanguageFolder() {
  return Current().Folder;
}

QString LanguageName() {
  return Current().Name;
}

void ResetLanguage() {
  Current() = TLanguageLoad();
}

}  // namespace velmora
