/*
 * Prints small documents to PDF and inspects the raw bytes, as no viewer is involved. The page
 * count returned by the printer code is held against the page objects found in the file, and plain
 * markers show that pictures and the job title arrived. The last test renders into memory and
 * damages the result to see that incomplete output is recognised.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QUrl>

#include "platform/richtext/document_printer.h"
#include "tests/richtext/richtext_test_support.h"
#include "tests/support/file_bytes.h"

namespace velmora::richtext {
namespace {

// "/Type /Page" has 11 characters, and an "s" right after them means "/Type /Pages", the node of
// the page tree, which is not a page. A document with one page holds both and must give 1.
int CountPages(const QByteArray& pdf) {
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
       at = pdf.indexOf("/Type /Page", at + 1)) {
    if (pdf.mid(at + 11, 1) != "s")
      ++pages;
  }
  return pages;
}

TEST(DocumentPrinter, PdfWithPicturesMarginsAndJobTitle) {
  QTemporaryDir dir;
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText("Report with a chart: ");
  // The picture is stored under the name "chart", and the image format below refers to it by that
  // same name.
  document.addResource(QTextDocument::ImageResource, QUrl("chart"), test::MakePicture(200, 100));
  QTextImageFormat picture;
  picture.setName("chart");
  cursor.insertImage(picture);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = dir.filePath("report.pdf");
  printer.setOutputFileName(path);
  EXPECT_EQ(PrintDocument(document, &printer, "Velmora - report"), 1);
  EXPECT_EQ(printer.docName(), "Velmora - report");
  // The test sets no margins, so the 20 mm must come from PrintDocument().
  EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
  const QByteArray pdf = velmora::test::ReadBytes(path);
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(CountPages(pdf), 1);
  EXPECT_TRUE(pdf.contains("/Subtype /Image"));  // the picture is in the output
  // The job title names the document.
  EXPECT_TRUE(pdf.contains(QByteArray("\xfe\xff") + QByteArray("\0V\0e\0l\0m\0o\0r\0a", 14)));
}

TEST(DocumentPrinter, LongDocumentsGetSeveralPagesAndEmptyOnesNone) {
  QTemporaryDir dir;
  QTextDocument document;
  QStringList lines;
  for (int i = 0; i < 200; ++i)
    lines << QString("Line %1").arg(i);
  document.setPlainText(lines.join('\n'));
  const int pages = ExportPdf(document, dir.filePath("long.pdf"), "long");
  EXPECT_GT(pages, 1);
  EXPECT_EQ(CountPages(velmora::test::ReadBytes(dir.filePath("long.pdf"))), pages);

  // Indents keep their size on paper: a wide left margin makes the same text longer.
  QTextDocument indented;
  // One single paragraph, so the cursor at its start is enough to give the whole text the margin
  // below.
  indented.setPlainText(QString("word ").repeated(3000));
  const int unindented = ExportPdf(indented, dir.filePath("plain.pdf"), "plain");
  QTextBlockFormat margin;
  // About 240 of 640 pixels remain, so the text needs roughly 2.7 times as many lines. Asking for
  // twice the pages leaves room for rounding.
  margin.setLeftMargin(400);  // of about 640 pixels of text width
  QTextCursor(&indented).mergeBlockFormat(margin);
  EXPECT_GE(ExportPdf(indented, dir.filePath("indented.pdf"), "indented"), 2 * unindented);

  QTextDocument empty;
  // Nothing to print means 0 pages and no file at all, not an empty PDF.
  EXPECT_EQ(ExportPdf(empty, dir.filePath("empty.pdf"), "empty"), 0);
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.pdf")));
  EXPECT_EQ(PrintDocument(document, nullptr, "x"), 0);
}

TEST(DocumentPrinter, OnlyAWholePdfCountsAsComplete) {
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText("Report with a chart: ");
  document.addResource(QTextDocument::ImageResource, QUrl("chart"), test::MakePicture(200, 100));
  QTextImageFormat picture;
  picture.setName("chart");
  cursor.insertImage(picture);
  QByteArray pdf;
  ASSERT_EQ(RenderPdf(document, "Velmora - report", &pdf), 1);
  EXPECT_TRUE(IsCompletePdf(pdf));
  EXPECT_TRUE(pdf.contains("/Subtype /Image"));
  // The title is stored as UTF-16 with the byte order mark FE FF, high byte first. The length 14
  // (7 letters of 2 bytes) must be given, because the literal begins with a zero byte and would
  // otherwise count as empty.
  EXPECT_TRUE(pdf.contains(QByteArray("\xfe\xff") + QByteArray("\0V\0e\0l\0m\0o\0r\0a", 14)));

  // Cut anywhere before its end, or pointing at a table it does not have: not whole.
  QByteArray moved = pdf;
  // "startxref" has 9 characters and a line end follows, so this is the first digit of the table's
  // offset. The next line swaps it for another digit, so the length stays the same and only the
  // target is wrong.
  const qsizetype at = moved.lastIndexOf("startxref") + 10;
  moved[at] = moved[at] == '1' ? '2' : '1';
  // The cuts run from the last 7 bytes, which hold the end marker, down to an array with nothing
  // in it.
  for (const QByteArray& damaged :
       {pdf.left(pdf.size() - 7), pdf.left(pdf.lastIndexOf("startxref")), pdf.left(pdf.size() / 2),
        pdf.left(4096), QByteArray(), moved}) {
    EXPECT_FALSE(IsCompletePdf(damaged)) << damaged.size() << " of " << pdf.size();
  }
}

}  // namespace
}  // namespace velmora::richtext
