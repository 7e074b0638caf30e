#include "platform/richtext/document_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

namespace velmora::richtext {
namespace {

constexpr double kBleed = 8;  // pixels at 96 dpi

}  // namespace

int PrintDocument(const QTextDocument& document, QPrinter* printer, const QString& jobTitle) {
  if (printer == nullptr || document.isEmpty())
    return 0;
  printer->setDocName(jobTitle);
  printer->setFullPage(false);
  printer->setPageMargins(QMarginsF(kPrintMarginMillimetres, kPrintMarginMillimetres,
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
  const QRectF paper = printer->pageLayout().paintRectPixels(printer->resolution());
  const double scale = printer->resolution() / 96.0;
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
  if (!painter.begin(printer))
    return 0;
  painter.scale(scale, scale);
  for (int p = 0; p < pages; ++p) {
    if (p > 0 && !printer->newPage())
      break;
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
  painter.end();
  return pages;
}

int ExportPdf(const QTextDocument& document, const QString& path, const QString& jobTitle) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
  return PrintDocument(document, &printer, jobTitle);
}

}  // namespace velmora::richtext
