#pragma once

// The column names of an RR table, for choosing the interval and time columns by name
// before the file is imported (the main window's import dialog).

#include <QByteArray>
#include <QStringList>

namespace velmora {

// The header row of a table, split as ParseRRImport splits it: the first line that is
// neither blank nor a "#" comment, when it holds a letter (a UTF-8 byte-order mark is
// skipped; fields may be double-quoted). Empty for a plain list of intervals.
QStringList ImportHeader(const QByteArray& bytes);

}  // namespace velmora
