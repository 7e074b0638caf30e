/*
 * Checks that placeholders in a document are replaced by text or by a picture. ReplaceText and
 * ReplaceWithPicture both return how many places they changed, so the tests compare that count
 * first and then the text or formats left behind.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include "platform/richtext/text_replace.h"
#include "tests/richtext/richtext_test_support.h"

namespace velmora::richtext {
namespace {

using test::BlockTexts;
using test::FormatOf;
using test::ReadString;

TEST(TextReplace, EveryOccurrenceInTextAndTablesKeepsTheFoundFormat) {
  const auto document = ReadString(
      "{\\rtf1 Pulse $IN$ and {\\b $IN$} and $I{\\i N$}\\par"
      "\\trowd\\cellx1000\\cellx2000\\pard\\intbl $IN$\\cell x\\cell\\row\\pard end $in$}");
  // The four are the plain one, the bold one, the one that turns italic halfway and the one in the
  // table cell. Matching is case-sensitive, so $in$ stays.
  EXPECT_EQ(ReplaceText(document.get(), "$IN$", "42"), 4);
  EXPECT_EQ(BlockTexts(*document), "Pulse 42 and 42 and 42\n42\nx\nend $in$");
  // The value takes the format of the placeholder's first character.
  QTextCursor second = document->find("42", document->find("and"));
  QTextCursor at(document.get());
  at.setPosition(second.selectionStart() + 1);
  EXPECT_GE(at.charFormat().fontWeight(), QFont::Bold);
  EXPECT_LT(FormatOf(*document, "42").fontWeight(), QFont::Bold);
}

TEST(TextReplace, SearchContinuesAfterTheInsertedValue) {
  QTextDocument document;
  document.setPlainText("$X$ $X$");
  // The value contains the placeholder itself, so a search that looked at inserted text again
  // would never finish.
  EXPECT_EQ(ReplaceText(&document, "$X$", "a$X$b"), 2);
  EXPECT_EQ(document.toPlainText(), "a$X$b a$X$b");
  EXPECT_EQ(ReplaceText(&document, "$X$", ""), 2);
  EXPECT_EQ(document.toPlainText(), "ab ab");
  EXPECT_EQ(ReplaceText(&document, "missing", "x"), 0);
  EXPECT_EQ(ReplaceText(&document, "", "x"), 0);
}

TEST(TextReplace, PicturesAreNamedBaselineAlignedAndSizedByTheCaller) {
  QTextDocument document;
  document.setPlainText("chart: $CHART_RR$\nagain $CHART_RR$.");
  QImage chart = test::MakePicture(1090, 450);
  chart.setDevicePixelRatio(2);  // drawn at twice the resolution, shown at its own size
  EXPECT_EQ(ReplaceWithPicture(&document, "$CHART_RR$", chart, "$CHART_RR$"), 2);
  EXPECT_EQ(BlockTexts(document), u"chart: \ufffc\nagain \ufffc."_qs);
  for (const char* after : {"chart: ", "again "}) {
    QTextCursor cursor = document.find(after);
    // The picture is the character right after the found text; one step past it, charFormat()
    // describes the picture.
    cursor.setPosition(cursor.selectionEnd() + 1);
    const QTextImageFormat picture = cursor.charFormat().toImageFormat();
    ASSERT_TRUE(picture.isValid()) << after;
    EXPECT_EQ(picture.name(), "$CHART_RR$");
    EXPECT_EQ(picture.verticalAlignment(), QTextCharFormat::AlignBaseline);
    // Half of the 1090 by 450 pixels, because the ratio is 2.
    EXPECT_DOUBLE_EQ(picture.width(), 545);
    EXPECT_DOUBLE_EQ(picture.height(), 225);
  }
  EXPECT_EQ(document.resource(QTextDocument::ImageResource, QUrl("$CHART_RR$")).value<QImage>(),
            chart);

  document.setPlainText("$P$");
  // A size given by the caller wins over the picture's own 545 by 225.
  EXPECT_EQ(ReplaceWithPicture(&document, "$P$", chart, "p", QSizeF(100, 50)), 1);
  QTextCursor cursor(&document);
  cursor.setPosition(1);
  EXPECT_DOUBLE_EQ(cursor.charFormat().toImageFormat().width(), 100);
  EXPECT_EQ(ReplaceWithPicture(&document, "x", QImage(), "p"), 0);
}

}  // namespace
}  // namespace velmora::richtext
