#pragma once

// Writes a QTextDocument as RTF that common word processors open: fonts, sizes, bold,
// italic, underline, strike-through, colours, paragraph alignment, indents and spacing,
// tables with widths, borders and merged cells, and pictures as embedded PNG.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace velmora::richtext {

QByteArray WriteRtf(const QTextDocument& document);

// Writes through a temporary file, so a failed save leaves an existing file intact; then
// `error` (when given) says why.
bool SaveRtfFile(const QString& path, const QTextDocument& document, QString* error = nullptr);

}  // namespace velmora::richtext
