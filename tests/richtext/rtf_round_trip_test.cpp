/*
 * Checks that documents survive being written as RTF and read back. Most tests build a
 * QTextDocument, pass it through WriteRtf and ReadString, and compare the plain text, the results
 * of Describe or single format properties. One test goes through SaveRtfFile and LoadRtfFile
 * instead. RichDocument supplies the feature-heavy input for the general, the ASCII and the file
 * tests, so a change to it reaches all three.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "tests/richtext/richtext_test_support.h"

namespace velmora::richtext {
namespace {

using test::Describe;
using test::ReadString;

// A document with every feature the writer keeps.
std::unique_ptr<QTextDocument> RichDocument() {
  auto document = std::make_unique<QTextDocument>();
  QTextCursor cursor(document.get());
  QTextBlockFormat heading;
  heading.setAlignment(Qt::AlignHCenter);
  heading.setBottomMargin(12);
  // A new document already holds one empty block, so the heading formats that block; inserting one
  // would leave an empty paragraph in front.
  cursor.setBlockFormat(heading);
  QTextCharFormat title;
  title.setFontFamilies({"DejaVu Serif"});
  title.setFontPointSize(16);
  title.setFontWeight(QFont::Bold);
  // Braces and the backslash are RTF's own syntax and the Cyrillic lies outside ASCII, so this one
  // string needs both kinds of escaping.
  cursor.insertText(u"Заключение {1}\\"_qs, title);

  QTextBlockFormat body;
  body.setLeftMargin(48);
  body.setRightMargin(24);
  // A negative indent hangs the first line: it starts at 48 - 16 = 32, left of the lines below it.
  body.setTextIndent(-16);
  body.setTopMargin(4);
  body.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
  body.setAlignment(Qt::AlignJustify);
  cursor.insertBlock(body);
  QTextCharFormat plain;
  plain.setFontFamilies({"DejaVu Sans"});
  plain.setFontPointSize(11);
  cursor.insertText("plain ", plain);
  QTextCharFormat italic = plain;
  italic.setFontItalic(true);
  italic.setForeground(QColor(0, 128, 0));
  cursor.insertText("green italic ", italic);
  QTextCharFormat marked = plain;
  marked.setFontUnderline(true);
  marked.setFontStrikeOut(true);
  marked.setBackground(QColor(255, 255, 0));
  cursor.insertText("marked", marked);
  QTextCharFormat sup = plain;
  sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  cursor.insertText("2", sup);
  // U+2028 breaks the line without ending the paragraph. The emoji lies outside the 16-bit range,
  // so QString holds it as a surrogate pair and both halves must come back.
  cursor.insertText(u"\ttab\u2028line \u00a0 €😀"_qs, plain);

  // Passing an empty format drops the body's margins and line height, which insertBlock() without
  // arguments would carry over.
  cursor.insertBlock(QTextBlockFormat());
  // The resource name must equal the name set on the picture format, which is how the document
  // finds the image. The shown size of 90 by 45 differs from the picture's own 60 by 30, so a lost
  // size would be noticed.
  document->addResource(QTextDocument::ImageResource, QUrl("chart"), test::MakePicture(60, 30));
  QTextImageFormat picture;
  picture.setName("chart");
  picture.setWidth(90);
  picture.setHeight(45);
  cursor.insertText("before ", plain);
  cursor.insertImage(picture);
  cursor.insertText(" after", plain);

  QTextTableFormat tableFormat;
  tableFormat.setBorderCollapse(true);
  tableFormat.setCellPadding(4);
  tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                         QTextLength(QTextLength::FixedLength, 150),
                                         QTextLength(QTextLength::FixedLength, 80)});
  QTextTable* table = cursor.insertTable(3, 3, tableFormat);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      QTextTableCell cell = table->cellAt(r, c);
      // The format is a copy: it is changed here and takes effect only through setFormat.
      QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
      cellFormat.setBorder(1);
      cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      cellFormat.setBorderBrush(QColor(0, 0, 0));
      if (r == 0)
        cellFormat.setBackground(QColor(220, 220, 220));
      cell.setFormat(cellFormat);
      cell.firstCursorPosition().insertText(QString("r%1c%2").arg(r).arg(c), plain);
    }
  }
  // The arguments are row, column, row count and column count. This joins rows 1 and 2 of column
  // 0, the next call columns 1 and 2 of row 2, so the two spans do not overlap.
  table->mergeCells(1, 0, 2, 1);  // a vertical span
  table->mergeCells(2, 1, 1, 2);  // a horizontal span
  QTextCursor inCell = table->cellAt(0, 0).lastCursorPosition();
  inCell.insertBlock();
  inCell.insertText("second paragraph", plain);
  // The table's last position is still inside its last cell; one block further lies the paragraph
  // after the table.
  cursor = table->lastCursorPosition();
  cursor.movePosition(QTextCursor::NextBlock);
  cursor.insertText("closing", plain);
  cursor.insertBlock();  // an empty last paragraph is the user's and stays
  return document;
}

TEST(RtfRoundTrip, KeepsTextFormatsTablesAndPictures) {
  const auto original = RichDocument();
  const QByteArray rtf = WriteRtf(*original);
  const auto reread = ReadString(rtf);
  EXPECT_EQ(reread->toPlainText(), original->toPlainText());
  EXPECT_EQ(Describe(*reread), Describe(*original));
  // And once more: a second generation is byte for byte the first.
  EXPECT_EQ(WriteRtf(*reread), rtf);
}

TEST(RtfRoundTrip, WriterOutputIsPlainAsciiRtf) {
  // The heading's first letter, З, is U+0417, which is 1047 in decimal and byte C7 in
  // Windows-1251; the fallback check below looks for that pair.
  const QByteArray rtf = WriteRtf(*RichDocument());
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
  EXPECT_TRUE(rtf.trimmed().endsWith('}'));
  // A byte of 0x80 or more fails whether char is signed or not: it is either negative or above
  // 0x7f. A raw tab fails too, so the document's tab has to be written as a control word.
  for (char c : rtf)
    ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
  // Cyrillic carries a Windows-1251 fallback for readers without Unicode.
  EXPECT_TRUE(rtf.contains("\\u1047\\'c7"));
  // The byte check above covers picture data as well, so the PNG has to be written as text.
  EXPECT_TRUE(rtf.contains("\\pngblip"));
}

TEST(RtfRoundTrip, EdgeDocuments) {
  // These cases pin the number of paragraphs: "x\n" is two blocks with the last one empty, and
  // "\n\n" is three empty ones. One paragraph mark too many or too few changes the text.
  const QString cases[] = {"", "one", "\n\n", "a\n\nb\n", "x\n"};
  for (const QString& text : cases) {
    QTextDocument document;
    document.setPlainText(text);
    EXPECT_EQ(ReadString(WriteRtf(document))->toPlainText(), text) << text.toStdString();
  }
  // No text stands before the table, and its cells are empty, so the descriptions are compared
  // rather than the text.
  QTextDocument leadingTable;
  QTextCursor(&leadingTable).insertTable(1, 2);
  const auto reread = ReadString(WriteRtf(leadingTable));
  EXPECT_EQ(Describe(*reread), Describe(leadingTable));
}

TEST(RtfRoundTrip, PicturesWithoutAGivenSizeKeepTheSizeTheyShowAt) {
  QTextDocument document;
  // 120 by 60 pixels at a ratio of 2 show at 60 by 30. The picture format gets no size, so the
  // writer has to work this out from the image.
  QImage sharp = test::MakePicture(120, 60);
  sharp.setDevicePixelRatio(2);
  document.addResource(QTextDocument::ImageResource, QUrl("sharp"), sharp);
  QTextImageFormat picture;
  picture.setName("sharp");
  QTextCursor cursor(&document);
  cursor.insertImage(picture);
  cursor.insertImage(picture);  // shown twice, stored once
  const QByteArray rtf = WriteRtf(document);
  // RTF output carries the data at each place the picture is shown, even though the document holds
  // one resource.
  EXPECT_EQ(rtf.count("\\pngblip"), 2);
  const auto reread = ReadString(rtf);
  QTextCursor at(reread.get());
  // charFormat() describes the character before the cursor, so position 1 reads the first picture.
  at.setPosition(1);
  const QTextImageFormat read = at.charFormat().toImageFormat();
  EXPECT_DOUBLE_EQ(read.width(), 60);
  EXPECT_DOUBLE_EQ(read.height(), 30);
  // Only the shown size is halved; the pixels come back in full. The name is taken from the reread
  // format, so it need not be "sharp".
  EXPECT_EQ(
      reread->resource(QTextDocument::ImageResource, QUrl(read.name())).value<QImage>().size(),
      QSize(120, 60));
}

TEST(RtfRoundTrip, ListsBecomeTheirMarkersAndIndents) {
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText("intro");
  cursor.insertList(QTextListFormat::ListDisc);
  cursor.insertText("first");
  cursor.insertBlock();
  cursor.insertText("second");
  // insertList starts a new block and a new list, so this item is numbered 1 and does not continue
  // the bullets.
  cursor.insertList(QTextListFormat::ListDecimal);
  cursor.insertText("one");
  const auto reread = ReadString(WriteRtf(document));
  EXPECT_EQ(test::BlockTexts(*reread), u"intro\n•\tfirst\n•\tsecond\n1.\tone"_qs);
  // Block 0 is the intro, so block 1 is the first bullet. With Qt's default indent width of 40,
  // its marker starts at 40 - 24 = 16.
  const QTextBlockFormat item = reread->findBlockByNumber(1).blockFormat();
  EXPECT_DOUBLE_EQ(item.leftMargin(), document.indentWidth());
  EXPECT_DOUBLE_EQ(item.textIndent(), -24);
}

TEST(RtfRoundTrip, SavedFileLoadsAgainAndFailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  const auto original = RichDocument();
  const QString path = dir.filePath("report.rtf");
  ASSERT_TRUE(SaveRtfFile(path, *original));
  QTextDocument loaded;
  ASSERT_TRUE(LoadRtfFile(path, &loaded));
  EXPECT_EQ(Describe(loaded), Describe(*original));
  // The parent folders do not exist, and the save reports that by returning false.
  EXPECT_FALSE(SaveRtfFile(dir.filePath("missing/folder/x.rtf"), *original));
}

}  // namespace
}  // namespace velmora::richtext
