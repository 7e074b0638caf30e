/*
 * Splits text into lines and finds values in "name=value" lines. ReadTextLines decodes a whole
 * file before splitting it; ValueOfName then searches the resulting list.
 */
#include "storage/name_value_lines.h"

#include <QFile>

#include "platform/text_codec.h"

namespace velmora {

QStringList SplitTextLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    lines.append(text.sliced(start, i - start));
    // CR LF is stepped over as one break, so "a\r\n\nb" gives "a", an empty line and "b".
    i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  // Adds a last line that has no line break after it.
  if (start < n) {
    lines.append(text.sliced(start));
  }
  return lines;
}

bool ReadTextLines(const QString& path, QStringList* lines) {
  lines->clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray bytes = file.readAll();
  // readAll can return part of a file when reading fails, so the error state is checked before the
  // bytes are used.
  if (file.error() != QFileDevice::NoError) {
    return false;
  }
  *lines = SplitTextLines(DecodeTextFile(bytes));
  return true;
}

QString ValueOfName(const QStringList& lines, QStringView name) {
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      continue;
    }
    if (QStringView(line).first(eq).compare(name, Qt::CaseInsensitive) == 0) {
      return line.sliced(eq + 1);
    }
  }
  return {};
}

}  // namespace velmora
