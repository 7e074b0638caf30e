#pragma once

// The column names of an RR table, for choosing the interval and time columns by name
// before the file is imported (the main window's import dialog).

#include <QByteArray>
#include <QStringList>

namespace velmora {

// RRImportColumns as text for the dialog's column choices.
QStringList ImportHeader(const QByteArray& bytes);

}  // namespace velmora
