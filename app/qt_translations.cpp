/*
 * Looks up a language by its English Qt name and installs Qt's matching catalogue, returning null
 * where there is nothing to install.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

std::optional<QLocale::Language> LanguageOfName(const QString& name) {
  const QString wanted = name.trimmed();
  if (wanted.isEmpty()) {
    return std::nullopt;
  }
  // Starts past AnyLanguage, which is a wildcard and not a language. Surrounding spaces and letter
  // case are ignored: " russian " finds Russian.
  for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
    const auto language = static_cast<QLocale::Language>(l);
    if (QLocale::languageToString(language).compare(wanted, Qt::CaseInsensitive) == 0) {
      return language;
    }
  }
  return std::nullopt;
}

std::unique_ptr<QTranslator> InstallQtTranslations(const QString& languageName,
                                                   const QString& folder) {
  const std::optional<QLocale::Language> language = LanguageOfName(languageName);
  if (!language || *language == QLocale::English) {
    return nullptr;
  }
  auto translator = std::make_unique<QTranslator>();
  const QString from =
      folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  // "qt_<lang>" gathers the catalogues of the Qt modules (qtbase holds the dialogs).
  if (!translator->load(QLocale(*language), QStringLiteral("qt"), QStringLiteral("_"), from) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return nullptr;
  }
  // The caller must keep the object: QTranslator's destructor takes the catalogue out of the
  // application again.
  return translator;
}

}  // namespace velmora
