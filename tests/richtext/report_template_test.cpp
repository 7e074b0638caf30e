// The report's life: a one-page template written by a word processor, with 43 placeholders,
// a table and a logo, is filled with texts and two chart pictures, saved, reloaded and printed.

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextTable>

#include "platform/richtext/document_printer.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/text_replace.h"
#include "tests/richtext/richtext_test_support.h"

namespace velmora::richtext {
namespace {

// A pair for ReplaceText(). A row whose placeholder does not stand exactly once in the template
// fails the test.
struct Value {
  const char* placeholder;
  QString text;
};

// These 41 texts and the two charts make up the template's 43 placeholders. The dollar signs at
// both ends keep names that contain each other apart: "$LF$" does not match inside "$VLF$", nor
// "$IC$" inside "$CONCLUSION_IC$", so the rows may stand in any order. "1012.0" has to stay the
// value of one row alone, because the test later finds the table by it.
const Value kValues[] = {
    {"$NAME$", u"Иванов И. И."_qs},
    {"$AGE$", "35"},
    {"$HEIGHT$", "170"},
    {"$WEIGHT$", "70"},
    {"$IMT$", u"24,2 (Норма)"_qs},
    {"$SESSION_DURATION$", u"5 мин. 05 сек. (305 сек.)"_qs},
    {"$RR_COUNT$", "352"},
    {"$MEAN_PULSE$", "69.2"},
    {"$RRNN$", "867.3"},
    {"$RR_MIN$", "712.0"},
    {"$RR_MAX$", "1012.0"},
    {"$SDNN$", "48.1"},
    {"$MxDMn$", "300.0"},
    {"$MxRMn$", "1.4"},
    {"$RMSSD$", "39.5"},
    {"$CV$", "5.5"},
    {"$Mo$", "0.825"},
    {"$AMo$", "38.4"},
    {"$VR$", "0.300"},
    {"$IVR$", "128.0"},
    {"$PAPR$", "46.5"},
    {"$VPR$", "4.0"},
    {"$IC$", "1.2"},
    {"$IN$", "77.6"},
    {"$TP$", "2345.0"},
    {"$VLF$", "701.2"},
    {"$LF$", "812.4"},
    {"$HF$", "831.4"},
    {"$VLF%$", "29.9"},
    {"$LF%$", "34.6"},
    {"$HF%$", "35.5"},
    {"$LFnu$", "49.4"},
    {"$HFnu$", "50.6"},
    {"$CONCLUSION_HR$", u"частота сердечного ритма в пределах условной нормы (нормакардия)"_qs},
    {"$CONCLUSION_ADAPT$", u"в пределах условной нормы (оптимальный режим функционирования)"_qs},
    {"$CONCLUSION_REG_HF$", u"высоким уровнем восстановительного потенциала"_qs},
    {"$CONCLUSION_REG_LF$", u"высоким уровнем мобилизирующего потенциала"_qs},
    {"$CONCLUSION_REG_VLF$", u"высоким уровнем гормональной модуляции регуляторных механизмов"_qs},
    {"$CONCLUSION_BALANCE$",
     u"преобладанием процесса восстановления энергетического потенциала"_qs},
    {"$CONCLUSION_IC$", u"процесс регуляции характеризуется преобладанием автономных влияний"_qs},
    {"$CONCLUSION_IN$", u"состояние эустресса (оптимум приспособления)"_qs},
};

QImage Chart(QColor colour) {
  QImage chart(1090, 450, QImage::Format_RGB32);  // 545 x 225 shown, drawn at twice that
  chart.fill(Qt::white);
  QPainter painter(&chart);
  painter.setPen(QPen(colour, 6));
  for (int x = 0; x < 1080; x += 20)
    painter.drawLine(x, 225 + (x % 80) * 2, x + 20, 300 - x % 60);
  painter.end();
  // Set after painting: a painter on an image with ratio 2 works in logical units, where the
  // picture is only 545 wide and the right half of the curve would fall outside.
  chart.setDevicePixelRatio(2);
  return chart;
}

TEST(ReportTemplate, FilledSavedReloadedAndPrinted) {
  QTemporaryDir dir;
  QTextDocument report;
  ASSERT_TRUE(LoadRtfFile(test::FixturePath("report_template.rtf"), &report));
  // EXPECT rather than ASSERT, so one run names every placeholder that is not replaced exactly
  // once.
  for (const Value& value : kValues) {
    EXPECT_EQ(ReplaceText(&report, value.placeholder, value.text), 1) << value.placeholder;
  }
  EXPECT_EQ(ReplaceWithPicture(&report, "$CHART_RR$", Chart(Qt::blue), "$CHART_RR$"), 1);
  EXPECT_EQ(ReplaceWithPicture(&report, "$CHART_SPECTRUM$", Chart(Qt::red), "$CHART_SPECTRUM$"), 1);
  // A null cursor, which find() returns when nothing matches, has position -1. Searching for the
  // bare sign also catches a placeholder of the template that kValues does not know.
  EXPECT_EQ(report.find("$", 0).position(), -1) << "a placeholder is left";

  const QString saved = dir.filePath("report.rtf");
  ASSERT_TRUE(SaveRtfFile(saved, report));
  QTextDocument reloaded;
  ASSERT_TRUE(LoadRtfFile(saved, &reloaded));
  EXPECT_EQ(test::BlockTexts(reloaded), test::BlockTexts(report));
  EXPECT_EQ(test::Describe(reloaded), test::Describe(report));
  EXPECT_EQ(test::CountPictures(reloaded), 3);  // the template's logo and the two charts
  // A failed find() gives a null cursor, whose currentTable() is null as well, so the assertion
  // covers both cases.
  QTextTable* table = reloaded.find("1012.0").currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 13);
  EXPECT_EQ(table->columns(), 4);
  // The value is passed without a format, so the bold must come from the template and survive both
  // the replacement and the reload.
  EXPECT_GE(test::FormatOf(reloaded, u"Иванов"_qs).fontWeight(), QFont::Bold);

  const QString pdf = dir.filePath("report.pdf");
  const int pages = ExportPdf(reloaded, pdf, u"Velmora - заключение"_qs);
  EXPECT_GE(pages, 1);
  EXPECT_LE(pages, 2);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // At least, because PDF stores a picture's transparency mask as an image object of its own.
  EXPECT_GE(bytes.count("/Subtype /Image"), 3);
}

}  // namespace
}  // namespace velmora::richtext
