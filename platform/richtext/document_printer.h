#pragma once

// Printing and PDF export of rich text: pages with 20 mm margins on every side, pictures
// and tables included, under the job title the caller gives.

#include <QString>

class QPrinter;
class QTextDocument;

namespace velmora::richtext {

inline constexpr double kPrintMarginMillimetres = 20.0;

// Lays the document out on the printer's pages and prints them. Returns the number of
// pages printed: 0 for an empty document (nothing is printed) or an unusable printer.
int PrintDocument(const QTextDocument& document, QPrinter* printer, const QString& jobTitle);

// Prints the document to an A4 PDF file. Returns the number of pages written.
int ExportPdf(const QTextDocument& document, const QString& path, const QString& jobTitle);

}  // namespace velmora::richtext
