/*
 * Gives short RTF strings to ReadRtf(), directly or through ReadString(), and inspects the
 * QTextDocument that comes out. A table of snippets checks the text alone; the tests after it look
 * at character and paragraph formats, tables, pictures and damaged or absurd input. Two
 * conversions explain many of the expected numbers: RTF lengths are twips, 1440 to the inch or 15
 * to a pixel at 96 per inch, and font sizes are half-points. In the C++ literals each RTF
 * backslash is doubled, and the blank that ends a control word is not text.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include "platform/richtext/rtf_reader.h"
#include "tests/richtext/richtext_test_support.h"

namespace velmora::richtext {
namespace {

using test::FormatOf;
using test::ReadString;

struct TextCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Bytes, not a QString, so that 8-bit text and control characters reach the reader unchanged. A
  // literal holding a zero byte needs its length spelt out, or the conversion stops at the zero;
  // "ControlCharactersDropped" therefore gives 13.
  QByteArray rtf;
  // As BlockTexts() returns it: a line end between paragraphs and U+2028 for \line. A final \par
  // adds no empty paragraph, so the "d\par" that closes the second row ends in "d".
  QString text;
};

class RtfReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, YieldsText) {
  const auto document = ReadString(GetParam().rtf);
  EXPECT_EQ(test::BlockTexts(*document), GetParam().text);
}

const TextCase kTextCases[] = {
    {"Plain", "{\\rtf1 Hello, world}", "Hello, world"},
    {"ParagraphsLinesTabs", "{\\rtf1 a\\par b\\line c\\tab d\\par}", "a\nb\u2028c\td"},
    {"ParagraphMarkByBackslashNewline", "{\\rtf1 a\\\nb}", "a\nb"},
    {"LineEndsIgnored", "{\\rtf1 ab\r\ncd}", "abcd"},
    {"Escapes", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
    {"HexDefaultsToCp1251", "{\\rtf1 \\'cf\\'f0\\'e8}", u"При"_qs},
    {"AnsiCodePage1252", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", u"café"_qs},
    {"FontCharsetBeatsCodePage",
     "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset0 Arial;}}"
     "\\f0 \\'c0{\\f1\\'c0}}",
     u"АÀ"_qs},
    {"EightBitTextBytes", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}", u"При"_qs},
    {"UnicodeWithFallback", "{\\rtf1 \\u1055?\\u1088?}", u"Пр"_qs},
    {"UnicodeSkipsTwoHexBytes", "{\\rtf1\\uc2 \\u1055\\'cf\\'cfx}", u"Пx"_qs},
    {"UnicodeWithoutFallback", "{\\rtf1\\uc0 \\u1055 x}", u"Пx"_qs},
    {"UnicodeSkipEndsAtGroup", "{\\rtf1\\uc3 \\u1055{x}y}", u"Пxy"_qs},
    {"NegativeUnicode", "{\\rtf1 \\u-3913?}", QString(QChar(0xf0b7))},
    {"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUcs4(U"\U0001F600")},
    {"SpecialCharacters",
     "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~}",
     u"—–•‘’“”\u00a0"_qs},
    {"SkippedDestinations",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
     "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator G;}"
     "{\\header H}{\\*\\unknown{a{b}}c}Body}",
     "Body"},
    {"FieldResultOnly", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
    {"ListTextKept", "{\\rtf1{\\listtext 1.\\tab}Item{\\*\\listtable{\\list x}}}", "1.\tItem"},
    {"HiddenTextDropped", "{\\rtf1 a{\\v hidden}b}", "ab"},
    {"PageBreakEndsParagraph", "{\\rtf1 a\\page b}", "a\nb"},
    {"BinaryDataInSkippedGroup", "{\\rtf1 a{\\*\\foo\\bin3 }}}}b}", "ab"},
    {"WordPadStyle",
     "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Calibri;}}"
     "\r\n{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1"
     "\\lang25\\f0\\fs22\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par\r\n}\r\n",
     u"Привет"_qs},
    {"NestedTableFlattenedIntoItsCell",
     "{\\rtf1\\trowd\\cellx3000\\pard\\intbl outer\\par\\pard\\intbl\\itap2 a\\nestcell b"
     "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}c\\nestcell d"
     "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
     "{\\nonesttables\\par}\\pard\\intbl\\itap1 after\\cell\\row}",
     "\nouter\na\tb\t\nc\td\t\nafter\n"},  // blocks around a table: QTextDocument keeps them
    // Malformed input: what can be read is kept.
    {"UnclosedGroups", "{\\rtf1 a{\\b b", "ab"},
    {"TextAfterDocumentEndIgnored", "{\\rtf1 a}}}b}", "a"},
    {"EnormousNumbers", "{\\rtf1\\fs99999999999999999999 a\\li-99999999999999 b\\u99999999999?c}",
     "abc"},
    {"TruncatedHex", "{\\rtf1 a\\'", "a"},
    {"LoneBackslashAtEnd", "{\\rtf1 a\\", "a"},
    {"ControlCharactersDropped",
     QByteArray("{\\rtf1 a\x01\x00\x7f"
                "b}",
                13),
     "ab"},
    {"StructureCharactersDropped", "{\\rtf1 a\\u-560?\\u-559?\\u-4?b}", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RtfReaderText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, RejectsWhatIsNotRtfAndEmptiesTheDocument) {
  QTextDocument document;
  document.setPlainText("old");
  // Rejection is reported and the old text is dropped all the same, so a caller that still needs
  // it must keep a copy.
  EXPECT_FALSE(ReadRtf("hello", &document));
  EXPECT_TRUE(document.isEmpty());
  EXPECT_FALSE(LoadRtfFile("/nonexistent/file.rtf", &document));
  EXPECT_TRUE(ReadRtf("  \r\n{\\rtf1 x}", &document));
  EXPECT_EQ(document.toPlainText(), "x");
}

TEST(RtfReader, DeepNestingAndJunkNeitherCrashNorHang) {
  // Nesting this deep would exhaust the stack of a reader that calls itself for each group.
  const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}');
  EXPECT_EQ(ReadString(deep)->toPlainText(), "x");
  QByteArray junk = "{\\rtf1 ";
  // 7919 is odd, so the products run through all 256 byte values, braces and backslashes included,
  // in the same order on every run.
  for (int i = 0; i < 50000; ++i)
    junk += static_cast<char>((i * 7919) % 256);
  ReadString(junk);  // must merely return
  // \bin announces 999999999 bytes but the input ends after three, so the count must be checked
  // against what is there; the unfinished picture leaves nothing behind.
  const QByteArray bin = "{\\rtf1 a{\\pict\\pngblip\\bin999999999 xyz";
  EXPECT_EQ(ReadString(bin)->toPlainText(), "a");
}

TEST(RtfReader, AbsurdLengthsAreClipped) {
  const auto document = ReadString(
      "{\\rtf1\\li999999999\\sb999999999\\fs999999 a{\\pict\\pngblip\\picwgoal999999999"
      "\\pichgoal999999999 " +
      test::PngHex(test::MakePicture(4, 4)) + "}}");
  const QTextBlockFormat block = document->begin().blockFormat();
  // 31680 twips, 15 to a pixel, make the 2112 expected here; unclipped, 999999999 twips would be
  // more than 66 million pixels.
  EXPECT_DOUBLE_EQ(block.leftMargin(), 2112);  // 22 inches
  EXPECT_DOUBLE_EQ(block.topMargin(), 2112);
  EXPECT_LE(FormatOf(*document, "a").fontPointSize(), 1638);
  QTextCursor cursor(document.get());
  // The "a" is character 0 and the picture character 1, so position 2 stands right after the
  // picture, where charFormat() reads it.
  cursor.setPosition(2);
  EXPECT_DOUBLE_EQ(cursor.charFormat().toImageFormat().width(), 5000);
  EXPECT_LE(document->pageCount(), 10);
}

// Each property sits in a group of its own and ends with the closing brace, so the next run starts
// again from \f0\fs20. FormatOf() takes the first occurrence, so a word added here must not
// contain one that a check expects to find further on: "bold" works only because it comes before
// "notbold".
TEST(RtfReader, CharacterFormats) {
  const auto document = ReadString(
      "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\f0\\fs20 normal {\\b bold}{\\i italic}{\\ul under}{\\uldash dashed}{\\strike gone}"
      "{\\cf1 red}{\\chcbpat2 onblue}{\\highlight1 marked}{\\f1\\fs32 big}{\\super up}"
      "{\\b\\i\\b0 notbold}{\\b\\plain plain}}");
  const QTextCharFormat normal = FormatOf(*document, "normal");
  EXPECT_EQ(normal.fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_DOUBLE_EQ(normal.fontPointSize(), 10);
  EXPECT_LT(normal.fontWeight(), QFont::DemiBold);
  EXPECT_FALSE(normal.fontItalic());
  EXPECT_GE(FormatOf(*document, "bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatOf(*document, "italic").fontItalic());
  EXPECT_EQ(FormatOf(*document, "under").underlineStyle(), QTextCharFormat::SingleUnderline);
  EXPECT_EQ(FormatOf(*document, "dashed").underlineStyle(), QTextCharFormat::DashUnderline);
  EXPECT_TRUE(FormatOf(*document, "gone").fontStrikeOut());
  // The empty entry before the first semicolon of \colortbl is number 0, the automatic colour, so
  // \cf1 is red and \chcbpat2 blue.
  EXPECT_EQ(FormatOf(*document, "red").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatOf(*document, "onblue").background().color(), QColor(0, 0, 255));
  EXPECT_EQ(FormatOf(*document, "marked").background().color(), QColor(255, 0, 0));
  const QTextCharFormat big = FormatOf(*document, "big");
  EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Times New Roman"});
  EXPECT_DOUBLE_EQ(big.fontPointSize(), 16);
  EXPECT_EQ(FormatOf(*document, "up").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  // \b0 switches off the bold alone; the italic set before it in the same group stays.
  const QTextCharFormat notBold = FormatOf(*document, "notbold");
  EXPECT_LT(notBold.fontWeight(), QFont::DemiBold);
  EXPECT_TRUE(notBold.fontItalic());
  const QTextCharFormat plain = FormatOf(*document, "plain");
  EXPECT_LT(plain.fontWeight(), QFont::DemiBold);
  EXPECT_DOUBLE_EQ(plain.fontPointSize(), 12);  // \plain returns to the default 12 pt
  EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{"Arial"});  // \deff0
}

TEST(RtfReader, ParagraphFormats) {
  const auto document = ReadString(
      "{\\rtf1\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240 centred\\par"
      " right\\qr\\par\\pard\\qj\\sl360\\slmult1 justified\\par"
      "\\pard\\sl-300\\slmult0 exact\\par\\pard plain}");
  ASSERT_EQ(test::BlockTexts(*document), "centred\nright\njustified\nexact\nplain");
  const QTextBlockFormat centred = document->findBlockByNumber(0).blockFormat();
  EXPECT_EQ(centred.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // 720 / 15 = 48, and 360, -360, 120 and 240 twips give 24, -24, 8 and 16 in the same way.
  EXPECT_DOUBLE_EQ(centred.leftMargin(), 48);
  EXPECT_DOUBLE_EQ(centred.rightMargin(), 24);
  EXPECT_DOUBLE_EQ(centred.textIndent(), -24);
  EXPECT_DOUBLE_EQ(centred.topMargin(), 8);
  EXPECT_DOUBLE_EQ(centred.bottomMargin(), 16);
  // Properties in force at \par belong to the paragraph it ends.
  EXPECT_EQ(document->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  const QTextBlockFormat justified = document->findBlockByNumber(2).blockFormat();
  EXPECT_EQ(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  // With \slmult1 the value counts 240ths of a single line: 360 / 240 = 150 %.
  EXPECT_EQ(justified.lineHeightType(), QTextBlockFormat::ProportionalHeight);
  EXPECT_DOUBLE_EQ(justified.lineHeight(), 150);
  const QTextBlockFormat exact = document->findBlockByNumber(3).blockFormat();
  // A negative \sl means an exact height whatever the font: 300 / 15 = 20.
  EXPECT_EQ(exact.lineHeightType(), QTextBlockFormat::FixedHeight);
  EXPECT_DOUBLE_EQ(exact.lineHeight(), 20);
  // \pard returns to the defaults; without it the paragraph would go on with the settings of the
  // one before.
  const QTextBlockFormat plain = document->findBlockByNumber(4).blockFormat();
  EXPECT_EQ(plain.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_DOUBLE_EQ(plain.leftMargin(), 0);
}

// There is no \par to apply the alignment and the 720-twip margin, so they have to be applied when
// the input ends.
TEST(RtfReader, LastParagraphWithoutParagraphMarkKeepsItsFormat) {
  const auto document = ReadString("{\\rtf1 first\\par\\pard\\qc\\li720 last}");
  const QTextBlockFormat last = document->lastBlock().blockFormat();
  EXPECT_EQ(last.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(last.leftMargin(), 48);
}

TEST(RtfReader, TableWithWidthsBordersShadingAndMergedCells) {
  // One row definition, used twice, so both rows have the same cell edges. \cellx gives the right
  // edge of a cell, not its width, and the first cell starts at \trleft. \clmgf opens a horizontal
  // merge and \clmrg continues it, so the second and third cells become one; the text still has a
  // \cell for each of the three.
  const QByteArray row =
      "\\trowd\\trgaph108\\trleft-108"
      "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw30\\brdrcf1"
      "\\clbrdrr\\brdrs\\brdrw15\\clcbpat2\\cellx1332"
      "\\clmgf\\cellx4332\\clmrg\\cellx6000\r\n";
  const auto document = ReadString(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red200\\green200\\blue200;}before\\par " + row +
      "\\pard\\intbl A1\\cell B1\\cell\\cell\\row " + row +
      "\\pard\\intbl A2\\par second\\cell B2\\cell\\cell\\row\\pard after\\par}");
  EXPECT_EQ(document->toPlainText(), "before\nA1\nB1\nA2\nsecond\nB2\nafter");
  QTextCursor cursor = document->find("A1");
  QTextTable* table = cursor.currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 3);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 3);
  // 1332 - (-108) = 1440 and 1440 / 15 = 96; for the second column 4332 - 1332 = 3000 and 3000 /
  // 15 = 200.
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 96);   // 1440 twips from the left edge at 0
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), 200);  // 3000 twips
  EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
  const QTextTableCellFormat a1 = table->cellAt(0, 0).format().toTableCellFormat();
  EXPECT_DOUBLE_EQ(a1.topBorder(), 1);
  EXPECT_DOUBLE_EQ(a1.bottomBorder(), 2);
  EXPECT_EQ(a1.bottomBorderBrush().color(), QColor(255, 0, 0));
  EXPECT_EQ(a1.background().color(), QColor(200, 200, 200));
  EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), "A2");
  EXPECT_EQ(document->find("before").currentTable(), nullptr);
  EXPECT_EQ(document->find("after").currentTable(), nullptr);
  // No stray paragraphs around the table; the merged-away empty cells leave none either.
  EXPECT_EQ(document->blockCount(), 7);
}

// \clvmgf starts a vertical merge and \clvmrg in the next row continues it. The covered cell still
// has its empty \cell, which keeps "b" in column 1.
TEST(RtfReader, VerticallyMergedCells) {
  const auto document = ReadString(
      "{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl top\\cell a\\cell\\row"
      "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell b\\cell\\row}");
  QTextTable* table = document->find("top").currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
  EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "b");
}

// With no \trowd at all, the columns come from counting the \cell marks.
TEST(RtfReader, TableCellsBeyondTheRowDefinitionAddColumns) {
  const auto document = ReadString("{\\rtf1\\pard\\intbl a\\cell b\\cell c\\cell\\row}");
  QTextTable* table = document->find("a").currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(0, 2).firstCursorPosition().block().text(), "c");
}

TEST(RtfReader, PngAndJpegPicturesWithSizes) {
  const QImage png = test::MakePicture(40, 20);
  const QImage jpeg = test::MakePicture(64, 32);
  // Five pictures go in and two come out: the two metafiles and the four-byte PNG are dropped
  // without a trace in the text. The JPEG sits in \shppict, which is marked \* and still has to be
  // read.
  const auto document =
      ReadString("{\\rtf1 a{\\pict\\pngblip\\picw40\\pich20\\picwgoal1200\\pichgoal600\r\n" +
                 test::PngHex(png) + "}b{\\*\\shppict{\\pict\\jpegblip\\picscalex50\\picscaley50 " +
                 test::JpegHex(jpeg) +
                 "}}{\\nonshppict{\\pict\\wmetafile8 0100090000}}"
                 "{\\pict\\emfblip 01000000}{\\pict\\pngblip 89504e47}c}");
  EXPECT_EQ(test::BlockTexts(*document), u"a\ufffcb\ufffcc"_qs);
  ASSERT_EQ(test::CountPictures(*document), 2);
  QTextCursor cursor(document.get());
  cursor.setPosition(2);
  const QTextImageFormat first = cursor.charFormat().toImageFormat();
  // 1200 / 15 = 80 and 600 / 15 = 40, although the picture has 40 x 20 pixels.
  EXPECT_DOUBLE_EQ(first.width(), 80);  // \picwgoal wins over the pixel size
  EXPECT_DOUBLE_EQ(first.height(), 40);
  // PNG is lossless, so the pixels must match exactly; the JPEG below is compared by size only, as
  // its compression changes pixels.
  EXPECT_EQ(document->resource(QTextDocument::ImageResource, QUrl(first.name())).value<QImage>(),
            png.convertToFormat(QImage::Format_RGB32));
  cursor.setPosition(4);
  const QTextImageFormat second = cursor.charFormat().toImageFormat();
  EXPECT_DOUBLE_EQ(second.width(), 32);  // 64 pixels at 50 %
  EXPECT_DOUBLE_EQ(second.height(), 16);
  EXPECT_EQ(
      document->resource(QTextDocument::ImageResource, QUrl(second.name())).value<QImage>().size(),
      QSize(64, 32));
}

// Hand-written in the manner of a full office suite's output: revision ids, associated
// fonts, list bullets in a Symbol font, row borders and the row definition repeated at the
// row's end.
TEST(RtfReader, OfficeSuiteStyleDocument) {
  const auto document = ReadString(
      "{\\rtf1\\adeflang1025\\ansi\\ansicpg1251\\uc1\\adeff31507\\deff0\\stshfdbch31505"
      "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}"
      "Times New Roman;}{\\f3\\fbidi \\froman\\fcharset2\\fprq2{\\*\\panose 0505010201070602050"
      "7}Symbol;}}{\\colortbl;\\red0\\green0\\blue0;}{\\*\\defchp \\fs22 }{\\stylesheet{\\ql "
      "\\li0\\ri0\\widctlpar\\f0\\fs22\\snext0 \\sqformat \\spriority0 Normal;}}"
      "{\\*\\rsidtbl \\rsid1\\rsid2}{\\*\\generator Office 11.0;}{\\info{\\author x}}"
      "{\\*\\latentstyles\\lsdstimax267{\\lsdlockedexcept \\lsdqformat1 Normal;}}"
      "\\paperw11906\\paperh16838\\margl1701\\margr850\\sectd \\linex0\\sftnbj "
      "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang {\\pntxta .}}"
      "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\itap0 \\rtlch\\fcs1 "
      "\\af31507\\afs22\\alang1025 \\ltrch\\fcs0 \\f0\\fs22\\lang1049\\langfe1033 "
      "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\b\\insrsid1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}"
      "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid1 \\par }"
      "{\\listtext\\pard\\plain\\ltrpar \\rtlch\\fcs1 \\af0\\afs22 \\ltrch\\fcs0 \\f3\\fs22"
      "\\insrsid2 \\loch\\af3\\dbch\\af31505\\hich\\f3 \\'b7\\tab}\\pard\\plain \\ltrpar\\ql "
      "\\fi-360\\li720\\ri0\\widctlpar\\jclisttab\\tx720\\ls1\\rin0\\lin720\\itap0 \\rtlch"
      "\\fcs1 \\af31507\\afs22 \\ltrch\\fcs0 \\f0\\fs22 {\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0"
      " \\insrsid2 \\'ef\\'f3\\'ed\\'ea\\'f2\\par }"
      "\\trowd \\irow0\\irowband0\\lastrow \\ltrrow\\ts11\\trgaph108\\trleft-108\\trbrdrt"
      "\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs"
      "\\brdrw10 \\trbrdrh\\brdrs\\brdrw10 \\trbrdrv\\brdrs\\brdrw10 \\trftsWidth1\\trautofit1"
      "\\trpaddl108\\trpaddr108\\tblind0\\tblindtype3 \\clvertalt\\cltxlrtb\\clftsWidth3"
      "\\clwWidth4785\\clshdrawnil \\cellx4677\\clvertalt\\cltxlrtb\\clftsWidth3\\clwWidth4786"
      "\\clshdrawnil \\cellx9463\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\intbl"
      "\\rin0\\lin0 \\f0\\fs22 {\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid3 A\\cell B"
      "\\cell }\\pard\\plain \\ltrpar\\ql \\widctlpar\\intbl {\\rtlch\\fcs1 \\insrsid3 \\trowd "
      "\\irow0\\irowband0\\lastrow \\ltrrow\\ts11\\trgaph108\\trleft-108\\trbrdrt\\brdrs"
      "\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 "
      "\\trbrdrh\\brdrs\\brdrw10 \\trbrdrv\\brdrs\\brdrw10 \\clvertalt\\clwWidth4785 "
      "\\cellx4677\\clvertalt\\clwWidth4786 \\cellx9463\\row }\\pard \\ltrpar\\ql \\li0\\ri0"
      "\\sa200\\sl276\\slmult1\\itap0 {\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid1 "
      "\\par }}");
  // The bullet is byte B7 from the \listtext group, kept as text with its tab. The line end after
  // "B" comes from the empty paragraph that follows the table.
  EXPECT_EQ(test::BlockTexts(*document), u"Привет\n·\tпункт\nA\nB\n"_qs);
  EXPECT_GE(FormatOf(*document, u"Привет"_qs).fontWeight(), QFont::Bold);
  // The family comes from \f0; the associated \af31507 must not replace it.
  EXPECT_EQ(FormatOf(*document, u"Привет"_qs).fontFamilies().toStringList(),
            QStringList{"Times New Roman"});
  const QTextBlockFormat item = document->find(u"пункт"_qs).block().blockFormat();
  EXPECT_DOUBLE_EQ(item.leftMargin(), 48);
  EXPECT_DOUBLE_EQ(item.textIndent(), -24);
  QTextTable* table = document->find("A").currentTable();
  ASSERT_NE(table, nullptr);
  // The definition before the cells and the one repeated before \row describe the same row and
  // must not make two.
  EXPECT_EQ(table->rows(), 1);
  EXPECT_EQ(table->columns(), 2);
  // 4677 - (-108) = 4785 twips, and 4785 / 15 = 319.
  EXPECT_DOUBLE_EQ(table->format().columnWidthConstraints().value(0).rawValue(), 319);
  const QTextTableCellFormat cell = table->cellAt(0, 1).format().toTableCellFormat();
  EXPECT_GT(cell.topBorder(), 0);  // row borders apply where cells state none
  EXPECT_GT(cell.rightBorder(), 0);
}

TEST(RtfReader, OversizedPictureIsSkipped) {
  QImage huge(5000, 4000, QImage::Format_Mono);  // a few kilobytes of PNG, 20 million pixels
  huge.fill(0);
  const auto document = ReadString("{\\rtf1 a{\\pict\\pngblip " + test::PngHex(huge) + "}b}");
  // Not even an object character stands in for the picture, or BlockTexts() would show it between
  // "a" and "b".
  EXPECT_EQ(test::BlockTexts(*document), "ab");
}

TEST(RtfReader, TruncatedPictureIsSkippedCleanly) {
  const QByteArray hex = test::PngHex(test::MakePicture(30, 30));
  // Three kinds of damage: half of the data, an odd 41 digits that end inside a byte, and "zz",
  // which is not hexadecimal. The outermost group is not closed either, and the text after each
  // picture must still arrive.
  const auto document =
      ReadString("{\\rtf1 a{\\pict\\pngblip " + hex.left(hex.size() / 2) + "}b{\\pict\\pngblip " +
                 hex.left(41) + "}c{\\pict\\jpegblip zz}d");
  EXPECT_EQ(document->toPlainText(), "abcd");
  EXPECT_EQ(test::CountPictures(*document), 0);
}

TEST(RtfReader, ReplacesContentAndResourcesOfAFilledDocument) {
  QTextDocument document;
  document.setPlainText("old text");
  // Pictures belong to the document as resources, apart from its text, so replacing the text alone
  // would leave this one behind.
  document.addResource(QTextDocument::ImageResource, QUrl("old"), test::MakePicture(4, 4));
  ASSERT_TRUE(ReadRtf("{\\rtf1 new}", &document));
  EXPECT_EQ(document.toPlainText(), "new");
  EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl("old")).isValid());
}

}  // namespace
}  // namespace velmora::richtext
