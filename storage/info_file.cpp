/*
 * Converts the bytes of an information file to lines and back, and edits such lines in memory.
 * Reading goes from ReadInfoFile through ParseInfoFile to SplitTextLines; writing goes from
 * FormatInfoFile to SaveWholeFile. The encoding found while reading travels with the lines, and
 * the caller hands it back when writing. Values inside the lines stay in their escaped form.
 */
#include "storage/info_file.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/saved_file.h"
#include "platform/text_codec.h"
#include "storage/name_value_lines.h"

namespace velmora {

QString EscapeInfoValue(QStringView value) {
  QString s = value.toString();
  // Must come first: run later, it would also turn the "^n" made from real line breaks into "^^".
  // "^N" is caught too, and so returns as "^n".
  s.replace(QStringLiteral("^n"), QStringLiteral("^^"), Qt::CaseInsensitive);
  // The pair goes before the single characters, or one CR LF would be stored as two breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("^n"));
  s.replace(QChar(u'\r'), QStringLiteral("^n"));
  s.replace(QChar(u'\n'), QStringLiteral("^n"));
  s.replace(QChar(u'\t'), QStringLiteral("^t"));
  s.replace(QChar(u'\0'), QStringLiteral("^z"));
  return s;
}

QString UnescapeInfoValue(QStringView stored) {
  QString s = stored.toString();
  s.replace(QStringLiteral("^n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
  s.replace(QStringLiteral("^t"), QStringLiteral("\t"), Qt::CaseInsensitive);
  s.replace(QStringLiteral("^z"), QString(QChar(u'\0')), Qt::CaseInsensitive);
  // Must come last, since the "^n" it produces would otherwise be taken for a line break: "a^^b"
  // has to end as "a^nb".
  s.replace(QStringLiteral("^^"), QStringLiteral("^n"));
  return s;
}

InfoFileContent ParseInfoFile(QByteArrayView bytes) {
  InfoFileContent content;
  QString text;
  const bool utf16le = bytes.startsWith("\xFF\xFE");
  const bool utf16be = bytes.startsWith("\xFE\xFF");
  if (utf16le || utf16be) {
    // Removing the zero bytes first would scramble UTF-16; decode, then drop NULs.
    QStringDecoder decoder(utf16le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    text = decoder(bytes.sliced(2));
    text.remove(QChar(u'\0'));
    // A UTF-16 file is also marked for UTF-8, so writing it back changes the encoding but loses no
    // characters.
    content.Encoding = InfoFileEncoding::Utf8Bom;
  } else {
    QByteArray kept = bytes.toByteArray();
    kept.replace('\0', QByteArrayView());
    // Tested after the NULs are gone, so zero bytes in or before the mark do not hide it.
    if (kept.startsWith("\xEF\xBB\xBF")) {
      text = QString::fromUtf8(QByteArrayView(kept).sliced(3));
      content.Encoding = InfoFileEncoding::Utf8Bom;
    } else {
      text = DecodeAnsi(kept);
    }
  }
  content.Lines = SplitTextLines(text);
  return content;
}

QByteArray FormatInfoFile(const QStringList& lines, InfoFileEncoding encoding) {
  QString text;
  for (const QString& line : lines) {
    text += line;
    text += QStringLiteral("\r\n");
  }
  if (encoding == InfoFileEncoding::Utf8Bom) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  }
  return EncodeAnsi(text);
}

InfoFileContent ReadInfoFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    // No lines and the default encoding, Ansi, so a file first created from this result is written
    // in Windows-1251.
    return {};
  }
  return ParseInfoFile(file.readAll());
}

bool WriteInfoFile(const QString& fileName, const QStringList& lines, InfoFileEncoding encoding) {
  return SaveWholeFile(fileName, FormatInfoFile(lines, encoding), nullptr);
}

qsizetype IndexOfInfoName(const QStringList& lines, QStringView name) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const qsizetype eq = line.indexOf(u'=');
    // The name is compared untrimmed: "Name =x" does not match "Name".
    if (eq >= 0 && QStringView(line).first(eq).compare(name, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

// Expects stored to be escaped already, because a raw line break in it would split the line at the
// next reading. A replaced line keeps its position.
void SetInfoStoredValue(QStringList& lines, const QString& name, const QString& stored) {
  const qsizetype i = IndexOfInfoName(lines, name);
  if (stored.isEmpty()) {
    if (i >= 0) {
      lines.removeAt(i);
    }
    return;
  }
  const QString line = name + u'=' + stored;
  if (i >= 0) {
    lines[i] = line;
  } else {
    lines.append(line);
  }
}

}  // namespace velmora
