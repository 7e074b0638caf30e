#pragma once

// "Info.txt": the named values of one participant or examination folder. Lines of a
// name, "=" and an escaped value, CR LF line ends, Windows-1251 unless the file starts
// with a byte-order mark. Names are compared without regard to letter case and the
// first line of a name wins; lines without "=" are kept but never match a name.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

inline constexpr char16_t kInfoFileName[] = u"Info.txt";

// Stored form of a value: "^n" -> "^^", line break -> "^n", tab -> "^t", NUL -> "^z".
// A lone CR or LF is stored as a line break too, so no value can split its line.
QString EscapeInfoValue(QStringView value);
// Reverse: "^n" -> CR LF, "^t" -> tab, "^z" -> NUL, "^^" -> "^n" (letter case ignored).
QString UnescapeInfoValue(QStringView stored);

enum class InfoFileEncoding {
  Ansi,     // Windows-1251, the normal case
  Utf8Bom,  // the file came with a byte-order mark; write it back losslessly as UTF-8
};

struct InfoFileContent {
  QStringList Lines;
  InfoFileEncoding Encoding = InfoFileEncoding::Ansi;
};

// Splits a file's bytes into lines. NULs are dropped before the lines are split (a
// UTF-16 file is decoded first, so its text survives); a UTF-8 or UTF-16 byte-order
// mark selects that encoding, otherwise Windows-1251. CR LF, CR and LF end lines.
InfoFileContent ParseInfoFile(QByteArrayView bytes);
// The lines, each followed by CR LF, in the given encoding.
QByteArray FormatInfoFile(const QStringList& lines, InfoFileEncoding encoding);

// Reads the file; a missing or unreadable file has no lines.
InfoFileContent ReadInfoFile(const QString& fileName);
// Replaces the file atomically (written beside it, then renamed over it): a failed
// write leaves the old file as it was. True when the new file is in place.
bool WriteInfoFile(const QString& fileName, const QStringList& lines, InfoFileEncoding encoding);

// The stored (escaped) value of a name: ValueOfName (storage/name_value_lines.h).
// Index of the first line whose name (text before the first "=") equals name, or -1.
qsizetype IndexOfInfoName(const QStringList& lines, QStringView name);
// Replaces the first line of name, or appends one; an empty stored value removes it.
void SetInfoStoredValue(QStringList& lines, const QString& name, const QString& stored);

}  // namespace velmora
