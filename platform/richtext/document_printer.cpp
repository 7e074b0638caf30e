#include "platform/richtext/document_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

#include "platform/saved_file.h"

namespace velmora::richtext {
namespace {

constexpr double kBleed = 8;  // pixels at 96 dpi

// Lays the document out on the device's pages (20 mm margins) and draws them: the number of
// pages, 0 for an empty document or a device that cannot be painted on.
int PaintPages(const QTextDocument& document, QPagedPaintDevice* device, int resolution) {
  if (document.isEmpty())
    return 0;
  device->setPageMargins(QMarginsF(kPrintMarginMillimetres, kPrintMarginMillimetres,
                                   kPrintMarginMillimetres, kPrintMarginMillimetres),
                         QPageLayout::Millimeter);
  // A copy is laid out as on the screen, in pixels of 96 dpi where the document's lengths
  // are given, and drawn scaled to the printer; laying it out for the printer's resolution
  // would leave paragraph indents unscaled.
  std::unique_ptr<QTextDocument> copy(document.clone());
  QImage screen(1, 1, QImage::Format_RGB32);
  screen.setDotsPerMeterX(3780);  // 96 dpi
  screen.setDotsPerMeterY(3780);
  copy->documentLayout()->setPaintDevice(&screen);
  const QRectF paper = device->pageLayout().paintRectPixels(resolution);
  const double scale = resolution / 96.0;
  const QSizeF page(paper.width() / scale, paper.height() / scale);
  copy->setPageSize(page);
  QTextFrameFormat root = copy->rootFrame()->frameFormat();
  root.setMargin(0);
  root.setPadding(0);
  copy->rootFrame()->setFrameFormat(root);
  const int pages = copy->pageCount();
  if (pages < 1)
    return 0;
  QPainter painter;
  if (!painter.begin(device))
    return 0;
  painter.scale(scale, scale);
  for (int p = 0; p < pages; ++p) {
    if (p > 0 && !device->newPage())
      return 0;
    painter.save();
    // Pages end at their bottom edge; sideways, borders on the text's edge may reach a little
    // into the margin.
    const QRectF clip(-kBleed, p * page.height(), page.width() + 2 * kBleed, page.height());
    painter.translate(0, -clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    copy->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return painter.end() ? pages : 0;
}

}  // namespace

int PrintDocument(const QTextDocument& document, QPrinter* printer, const QString& jobTitle) {
  if (printer == nullptr)
    return 0;
  printer->setDocName(jobTitle);
  printer->setFullPage(false);
  return PaintPages(document, printer, printer->resolution());
}

int RenderPdf(const QTextDocument& document, const QString& jobTitle, QByteArray* pdf) {
  pdf->clear();
  QBuffer buffer(pdf);
  buffer.open(QIODevice::WriteOnly);
  int pages = 0;
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(jobTitle);
    writer.setPageSize(QPageSize(QPageSize::A4));
    pages = PaintPages(document, &writer, writer.resolution());
  }
  if (pages < 1 || !IsCompletePdf(*pdf)) {
    pdf->clear();
    return 0;
  }
  return pages;
}

bool IsCompletePdf(const QByteArray& pdf) {
  if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
    return false;
  // The last cross-reference table is where "startxref" says.
  const qsizetype at = pdf.lastIndexOf("startxref");
  if (at < 0)
    return false;
  bool ok = false;
  const qint64 offset = pdf.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
  return ok && offset > 0 && offset < at && pdf.mid(offset, 4) == "xref" &&
         pdf.indexOf("trailer", offset) > offset;
}

int ExportPdf(const QTextDocument& document, const QString& path, const QString& jobTitle,
              QString* error) {
  QByteArray pdf;
  const int pages = RenderPdf(document, jobTitle, &pdf);
  if (pages < 1) {
    if (error != nullptr)
      *error = QDir::toNativeSeparators(path) +
               (document.isEmpty() ? QStringLiteral(": the document is empty")
                                   : QStringLiteral(": the PDF could not be made"));
    return 0;
  }
  return SaveWholeFile(path, pdf, error) ? pages : 0;
}

}  // namespace velmora::richtext
