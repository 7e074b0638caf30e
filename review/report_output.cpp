/*
 * Saves a finished report as RTF or PDF and words the failure for the operator. SaveChosenReport
 * completes the chosen name, hands over to the saver of that format and wraps its error in a
 * translated message.
 */
#include "review/report_output.h"

#include <QDir>
#include <QTextDocument>

#include "platform/richtext/document_printer.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/richtext/rtf_writer.h"
#include "storage/lang.h"

namespace velmora {

bool SaveReportRtf(const QTextDocument& document, const QString& path, QString* error) {
  return richtext::SaveRtfFile(path, document, error);
}

bool SaveReportPdf(const QTextDocument& document, const QString& path, const QString& jobTitle,
                   QString* error) {
  if (document.isEmpty()) {
    if (error != nullptr)
      *error = QDir::toNativeSeparators(path) + QStringLiteral(": the report is empty");
    return false;
  }
  return richtext::ExportPdf(document, path, jobTitle, error) > 0;
}

bool SaveChosenReport(const QTextDocument& document, const QString& chosen, bool pdf,
                      const QString& jobTitle, QString* message) {
  // A cancelled dialog returns false with `message` untouched, which is how a caller tells it from
  // a failed save.
  if (chosen.isEmpty())
    return false;
  QString error;
  const bool saved = pdf ? SaveReportPdf(document, WithPdfExtension(chosen), jobTitle, &error)
                         : SaveReportRtf(document, richtext::WithRtfExtension(chosen), &error);
  if (!saved && message != nullptr) {
    *message =
        LangText(u"rpt.save.failed", QStringLiteral("Не удалось сохранить файл:\r\n%1")).arg(error);
  }
  return saved;
}

QString WithPdfExtension(const QString& fileName) {
  // Letter case is ignored, so "REPORT.PDF" is kept, while "report" becomes "report.pdf".
  if (fileName.isEmpty() || fileName.contains(QStringLiteral(".pdf"), Qt::CaseInsensitive))
    return fileName;
  return fileName + QStringLiteral(".pdf");
}

}  // namespace velmora
