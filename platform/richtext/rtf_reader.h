#pragma once

// Reads RTF documents into QTextDocument: text with fonts, sizes, bold, italic, underline,
// strike-through and colours; paragraph alignment, indents and spacing; tables; PNG and
// JPEG pictures. Malformed input loads as far as it can be read.

#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace velmora::richtext {

// Replaces the document's content (and its image resources) by the RTF document.
// Returns false, leaving the document empty, when the bytes do not begin an RTF document.
bool ReadRtf(QByteArrayView rtf, QTextDocument* document);

// ReadRtf on a file's bytes; false also when the file cannot be read.
bool LoadRtfFile(const QString& path, QTextDocument* document);

}  // namespace velmora::richtext
