/*
 * Takes one listing of the folder in the constructor and uses it both for the question and for the
 * deletion, so files that appear in between are left alone.
 */
#include "app/record_removal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "examination/examination_layout.h"
#include "storage/lang.h"

namespace velmora {

TRecordRemoval::TRecordRemoval(QString folder) : folder_(std::move(folder)) {
  // QDir reads an empty path as the current directory, whose files must not be listed.
  if (folder_.isEmpty()) {
    return;
  }
  files_ = QDir(folder_).entryList(
      {QLatin1String(kRecordFilePattern), u'*' + QLatin1String(kExcludedIntervalsName),
       u'*' + QLatin1String(kBeatPairName)},
      QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString TRecordRemoval::Question() const {
  QString text = LangText(u"mf.msg.restart",
                          QStringLiteral("Новое начало обследования удалит его записи:\n%1\n"
                                         "Удалить эти файлы и начать заново?"));
  return text.replace(QStringLiteral("%1"), files_.join(u'\n'));
}

bool TRecordRemoval::Remove(QString* error) const {
  for (const QString& name : files_) {
    QFile file(folder_ + name);
    if (!file.exists()) {
      continue;
    }
    if (!file.remove()) {
      if (error != nullptr) {
        *error = name + QStringLiteral(": ") + file.errorString();
      }
      // Files deleted before this one are not restored, so a failure can leave the folder partly
      // cleared.
      return false;
    }
  }
  return true;
}

}  // namespace velmora
