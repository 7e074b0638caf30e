/*
 * Turns a language name into the path of the manual's start page, trying the language's own folder
 * before the English one.
 */
#include "app/manual_file.h"

#include <QFileInfo>

namespace velmora {

QString ManualLanguageCode(const QString& languageName) {
  const QString name = languageName.trimmed();
  if (name.compare(QStringLiteral("Russian"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("ru");
  // Unknown and empty names end here too.
  return QStringLiteral("en");
}

QString ManualFile(const QString& programFolder, const QString& languageName) {
  for (const QString& code : {ManualLanguageCode(languageName), QStringLiteral("en")}) {
    // programFolder must end with a separator, since "Manual/" is appended directly.
    const QString file =
        programFolder + QStringLiteral("Manual/") + code + QStringLiteral("/index.html");
    if (QFileInfo(file).isFile())
      return file;
  }
  return QString();
}

}  // namespace velmora
