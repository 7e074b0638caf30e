#include "review/report_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextDocument>
#include <cstdio>

#include "platform/richtext/document_printer.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/richtext/rtf_writer.h"
#include "storage/lang.h"

namespace velmora {
namespace {

QString Folder(const QString& path) {
  return QFileInfo(path).absolutePath();
}

}  // namespace

bool SaveReportRtf(const QTextDocument& document, const QString& path, QString* error) {
  if (richtext::SaveRtfFile(path, document))
    return true;
  if (error != nullptr)
    *error =
        QStringLiteral("%1: the report could not be written").arg(QDir::toNativeSeparators(path));
  return false;
}

bool SaveReportPdf(const QTextDocument& document, const QString& path, const QString& jobTitle,
                   QString* error) {
  const auto fail = [&](const QString& why) {
    if (error != nullptr)
      *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
    return false;
  };
  // The printer writes to a file name of its own: a temporary one beside the target.
  QTemporaryFile temporary(Folder(path) + QStringLiteral("/.report-XXXXXX.pdf"));
  if (!temporary.open())
    return fail(QStringLiteral("the folder is not writable"));
  temporary.close();
  if (richtext::ExportPdf(document, temporary.fileName(), jobTitle) < 1)
    return fail(document.isEmpty() ? QStringLiteral("the report is empty")
                                   : QStringLiteral("the PDF could not be written"));
  QFile written(temporary.fileName());
  if (written.size() == 0)
    return fail(QStringLiteral("the PDF could not be written"));
  written.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
  // rename() replaces an existing file in one step.
  if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                  QFile::encodeName(path).constData()) != 0) {
    return fail(QStringLiteral("the PDF could not be put in place"));
  }
  temporary.setAutoRemove(false);
  return true;
}

bool SaveChosenReport(const QTextDocument& document, const QString& chosen, bool pdf,
                      const QString& jobTitle, QString* message) {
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
  if (fileName.isEmpty() || fileName.contains(QStringLiteral(".pdf"), Qt::CaseInsensitive))
    return fileName;
  return fileName + QStringLiteral(".pdf");
}

}  // namespace velmora
