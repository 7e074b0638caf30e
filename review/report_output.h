#pragma once

// Writing a finished report: RTF or PDF (A4, 20 mm margins). Either replaces an existing
// file atomically: the new file is written beside it and renamed over it, so a failed
// save leaves the old file as it was.

#include <QString>

class QTextDocument;

namespace velmora {

// The width of the text on an A4 page with 20 mm margins, in pixels at 96 dpi: the report
// editors wrap there, so the screen shows the lines the paper will.
inline constexpr int kReportTextWidth = 643;

// True when the file is in place; otherwise `error` says why in one line.
bool SaveReportRtf(const QTextDocument& document, const QString& path, QString* error);
bool SaveReportPdf(const QTextDocument& document, const QString& path, const QString& jobTitle,
                   QString* error);

// A save command of a report window: `chosen` (empty: cancelled) gets its extension
// (".rtf" or ".pdf" unless the name already holds it) and the document is saved there.
// False when cancelled or failed; on failure `message` is the text to show the operator.
bool SaveChosenReport(const QTextDocument& document, const QString& chosen, bool pdf,
                      const QString& jobTitle, QString* message);

// The name the save dialogs' PDF choice writes: ".pdf" appended unless the chosen name
// already contains it (as ".rtf" for RTF).
QString WithPdfExtension(const QString& fileName);

}  // namespace velmora
