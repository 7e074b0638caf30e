#pragma once

// The program's small text files ("options.ini", "language.ini") are lines of a name,
// "=" and a value. A name is everything before the first "=", compared without regard
// to letter case and never trimmed; the value is everything after it, untrimmed; the
// first line with a name wins; lines without "=" carry no value.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace velmora {

// Splits text at CR LF, LF or CR. A final line break does not start another line.
QStringList SplitTextLines(const QString& text);

// Reads a whole text file as lines: a byte-order mark selects its encoding, otherwise
// the single-byte code page. False (and no lines) when the file cannot be read.
bool ReadTextLines(const QString& path, QStringList* lines);

// The value of the first line whose name equals `name`; empty when there is none.
QString ValueOfName(const QStringList& lines, QStringView name);

}  // namespace velmora
