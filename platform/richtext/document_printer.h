#pragma once

// Printing and PDF export of rich text: pages with 20 mm margins on every side, pictures
// and tables included, under the job title the caller gives.

#include <QByteArray>
#include <QString>

class QPrinter;
class QTextDocument;

namespace velmora::richtext {

inline constexpr double kPrintMarginMillimetres = 20.0;

// Lays the document out on the printer's pages and prints them. Returns the number of
// pages printed: 0 for an empty document (nothing is printed) or an unusable printer.
int PrintDocument(const QTextDocument& document, QPrinter* printer, const QString& jobTitle);

// The document as an A4 PDF in memory: the number of pages, 0 (and `pdf` empty) for an
// empty document or a PDF that did not come out whole.
int RenderPdf(const QTextDocument& document, const QString& jobTitle, QByteArray* pdf);

// A PDF that begins with its header, ends with "%%EOF" and whose "startxref" points at its
// cross-reference table and trailer: none of it cut off.
bool IsCompletePdf(const QByteArray& pdf);

// Prints the document to an A4 PDF file, replacing it only once the whole PDF is on disk.
// Returns the number of pages written; 0 with `error` (when given) says why.
int ExportPdf(const QTextDocument& document, const QString& path, const QString& jobTitle,
              QString* error = nullptr);

}  // namespace velmora::richtext
