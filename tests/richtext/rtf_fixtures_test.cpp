// Documents written by another word processor (LibreOffice Writer; see
// fixtures/richtext/make_fixtures.py) load with their text, formats, tables and pictures.

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>
#include <span>

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "tests/richtext/report_placeholders.h"
#include "tests/richtext/richtext_test_support.h"

namespace velmora::richtext {
namespace {

using test::FixturePath;
using test::FormatOf;

// A failed load is reported with the file's name, but the test goes on with the document as it is,
// since EXPECT does not stop it.
std::unique_ptr<QTextDocument> LoadFixture(const QString& name) {
  auto document = std::make_unique<QTextDocument>();
  EXPECT_TRUE(LoadRtfFile(FixturePath(name), document.get())) << name.toStdString();
  return document;
}

TEST(RtfFixtures, NotesWrittenByAWordProcessor) {
  const auto document = LoadFixture("notes_lo.rtf");
  const QString text = test::BlockTexts(*document);
  // The line end in the expected start means that the title is a paragraph of its own.
  EXPECT_TRUE(text.startsWith(u"Заметки оператора\n"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Кавычки «ёлочки» — тире, €, ½."_qs)) << text.toStdString();
  // BlockTexts() keeps U+2028, which shows that the line break stayed inside its paragraph and did
  // not start a new one.
  EXPECT_TRUE(text.contains(u"\u2028Новая строка\tпосле табуляции."_qs)) << text.toStdString();

  const QTextCharFormat title = FormatOf(*document, u"Заметки"_qs);
  EXPECT_GE(title.fontWeight(), QFont::Bold);
  EXPECT_DOUBLE_EQ(title.fontPointSize(), 14);
  EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"DejaVu Sans"});
  EXPECT_EQ(document->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  const QTextCharFormat body = FormatOf(*document, u"Обычный"_qs);
  EXPECT_EQ(body.fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
  EXPECT_DOUBLE_EQ(body.fontPointSize(), 11);
  EXPECT_LT(body.fontWeight(), QFont::DemiBold);
  EXPECT_GE(FormatOf(*document, u"жирный"_qs).fontWeight(), QFont::Bold);
  const QTextCharFormat green = FormatOf(*document, u"зелёный курсив"_qs);
  EXPECT_TRUE(green.fontItalic());
  EXPECT_EQ(green.foreground().color(), QColor(0, 128, 0));
  const QTextCharFormat marked = FormatOf(*document, u"подчёркнутый"_qs);
  EXPECT_NE(marked.underlineStyle(), QTextCharFormat::NoUnderline);
  EXPECT_EQ(marked.background().color(), QColor(255, 255, 0));
  const QTextCharFormat struck = FormatOf(*document, u"зачёркнутый"_qs);
  EXPECT_TRUE(struck.fontStrikeOut());
  EXPECT_DOUBLE_EQ(struck.fontPointSize(), 16);

  const QTextBlock bodyBlock = document->find(u"Обычный"_qs).block();
  EXPECT_EQ(bodyBlock.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  // Margins are in pixels at 96 per inch: 1 cm is 96 / 2.54 = 37.795. RTF lengths are whole twips,
  // 15 to a pixel, and the nearest number, 567, makes 37.8, hence the tolerance.
  EXPECT_NEAR(bodyBlock.blockFormat().leftMargin(), 37.8, 0.1);  // 1 cm
  EXPECT_NEAR(bodyBlock.blockFormat().textIndent(), 18.9, 0.1);  // 0.5 cm
  EXPECT_EQ(
      document->find(u"Справа"_qs).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
      Qt::AlignRight);

  QTextTable* table = document->find(u"Объединённая"_qs).currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  // Cell (0, 0) spans columns 0 and 1, so the next cell in that row keeps index 2 and lines up
  // with the "3" below it.
  EXPECT_EQ(table->cellAt(0, 2).firstCursorPosition().block().text(), u"Третья"_qs);
  EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), "3");
  const QTextTableCellFormat head = table->cellAt(0, 0).format().toTableCellFormat();
  EXPECT_GT(head.topBorder(), 0);
  EXPECT_EQ(head.background().color(), QColor(0xdd, 0xdd, 0xdd));

  ASSERT_EQ(test::CountPictures(*document), 1);
  // A picture is the single character U+FFFC in the text. find() leaves the cursor behind its
  // match, where charFormat() gives the picture's own format.
  QTextCursor picture = document->find(QString(QChar(0xfffc)));
  ASSERT_FALSE(picture.isNull());
  const QTextImageFormat image = picture.charFormat().toImageFormat();
  EXPECT_NEAR(image.width(), 90.7, 0.5);  // 2.4 cm
  EXPECT_NEAR(image.height(), 45.4, 0.5);
  // The shown size and the stored pixels are separate: 48 x 24 pixels are displayed at about 91 x
  // 45.
  EXPECT_EQ(
      document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().size(),
      QSize(48, 24));
}

TEST(RtfFixtures, ReportTemplateHasEveryPlaceholderItsTableAndLogo) {
  const auto document = LoadFixture("report_template.rtf");
  using Group = std::span<const char* const>;
  // Spans let two arrays, whose lengths may differ, go through one loop.
  for (const Group group :
       {Group(test::kReportTextPlaceholders), Group(test::kReportChartPlaceholders)}) {
    for (const char* placeholder : group) {
      // find() ignores case unless told otherwise, while the placeholders are spelt in mixed case.
      EXPECT_FALSE(document->find(placeholder, 0, QTextDocument::FindCaseSensitively).isNull())
          << placeholder;
    }
  }
  QTextTable* table = document->find("$RR_MIN$").currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 13);
  EXPECT_EQ(table->columns(), 4);
  EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), u"Показатель"_qs);
  // Only the logo counts here; the charts are still placeholder texts.
  EXPECT_EQ(test::CountPictures(*document), 1);
}

// The first load serves as the reference, so this shows what writing and reading again would lose,
// not what the reader drops from the fixture in the first place.
TEST(RtfFixtures, SurviveOurOwnRoundTrip) {
  for (const QString name : {"notes_lo.rtf", "report_template.rtf"}) {
    const auto document = LoadFixture(name);
    const auto reread = test::ReadString(WriteRtf(*document));
    EXPECT_EQ(test::Describe(*reread), test::Describe(*document)) << name.toStdString();
  }
}

}  // namespace
}  // namespace velmora::richtext
