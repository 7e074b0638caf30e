// Filling a report: a three-page RTF template with the 43 placeholders of the report, a
// table of indices and two chart placeholders is read and filled with texts and pictures,
// alone and while shown in an editor (whose layout follows every change).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/text_replace.h"
#include "tests/richtext/report_placeholders.h"

namespace {

using namespace velmora::richtext;

// Filler prose in Cyrillic, as templates are written, between the placeholders.
QByteArray Prose(int sentences) {
  QByteArray text;
  for (int i = 0; i < sentences; ++i) {
    text +=
        "\\u1055?\\u1086?\\u1082?\\u1072?\\u1079?\\u1072?\\u1090?\\u1077?\\u1083?\\u1100? "
        "variability of the rhythm reflects the regulation of the heart, sentence " +
        QByteArray::number(i) + ". ";
  }
  return text;
}

QByteArray Template() {
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
      "{\\colortbl;\\red0\\green0\\blue128;}\\f0\\fs22 "
      "\\pard\\qc{\\b\\fs28 Report}\\par\\pard\\qj ";
  // The fixed bounds split the list: entries 0 to 8 go into paragraphs, 9 to 32 into the table and
  // the rest, 10 of 43, into coloured text. Only the last loop checks the size, so the list must
  // hold at least 33.
  const int textCount = static_cast<int>(std::size(test::kReportTextPlaceholders));
  for (int i = 0; i < 9; ++i)
    rtf += Prose(3) + test::kReportTextPlaceholders[i] + QByteArray("\\par ");
  rtf += "\\pard\\qc $CHART_RR$\\par ";
  // Two entries per row make 12 rows: the first takes entries 9 and 10, the last 31 and 32. Each
  // row closes four cells, matching its four \cellx edges.
  for (int r = 9; r < 33; r += 2) {
    rtf +=
        "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx3000\\cellx4500\\cellx7500"
        "\\cellx9000\\pard\\intbl index\\cell ";
    rtf += test::kReportTextPlaceholders[r] + QByteArray("\\cell index\\cell ") +
           (r + 1 < 33 ? test::kReportTextPlaceholders[r + 1] : "") + "\\cell\\row ";
  }
  rtf += "\\pard\\qc $CHART_SPECTRUM$\\par\\pard\\qj ";
  for (int i = 33; i < textCount; ++i) {
    rtf += Prose(6) + "{\\cf1 " + test::kReportTextPlaceholders[i] + "}\\par ";
  }
  rtf += Prose(20) + "}";
  return rtf;
}

QImage Chart() {
  QImage chart(1090, 450, QImage::Format_RGB32);
  chart.fill(Qt::white);
  QPainter painter(&chart);
  painter.setPen(QPen(Qt::blue, 4));
  for (int x = 0; x < 1080; x += 10)
    painter.drawLine(x, 200 + x % 70, x + 10, 260 - x % 50);
  painter.end();
  // Set after drawing, so the coordinates above are raw pixels; at ratio 2 the picture has a
  // logical size of 545 x 225.
  chart.setDevicePixelRatio(2);
  return chart;
}

void Fill(QTextDocument* document, const QImage& chart) {
  // Lives until the end of the function, so all the replacements below happen within its scope.
  BatchUpdate batch(document);
  for (const char* placeholder : test::kReportTextPlaceholders) {
    // The new text contains the placeholder itself, so a later search of the filled document would
    // still find it.
    ReplaceText(document, placeholder, QStringLiteral("value of ") + placeholder + " 123.4");
  }
  ReplaceWithPicture(document, "$CHART_RR$", chart, "$CHART_RR$");
  ReplaceWithPicture(document, "$CHART_SPECTRUM$", chart, "$CHART_SPECTRUM$");
}

void BM_ReadTemplate(benchmark::State& state) {
  const QByteArray rtf = Template();
  for (auto _ : state) {
    QTextDocument document;
    ReadRtf(rtf, &document);
    benchmark::DoNotOptimize(document.characterCount());
  }
}
BENCHMARK(BM_ReadTemplate)->Unit(benchmark::kMillisecond);

// Reading and filling: the whole of what the review does per recalculation.
void BM_FillReport(benchmark::State& state) {
  const QByteArray rtf = Template();
  const QImage chart = Chart();
  for (auto _ : state) {
    // Filling changes the document, so each pass starts from a new one, whose construction and
    // destruction are timed too.
    QTextDocument document;
    ReadRtf(rtf, &document);
    Fill(&document, chart);
    benchmark::DoNotOptimize(document.characterCount());
  }
}
BENCHMARK(BM_FillReport)->Unit(benchmark::kMillisecond);

// The same in a shown editor, laid out as the operator sees it.
void BM_FillReportInEditor(benchmark::State& state) {
  const QByteArray rtf = Template();
  const QImage chart = Chart();
  QTextEdit editor;
  editor.resize(800, 1000);
  editor.show();
  for (auto _ : state) {
    ReadRtf(rtf, editor.document());
    Fill(editor.document(), chart);
    // Runs the events queued by the changes, such as repaints, so their cost falls within the pass
    // that caused them.
    QApplication::processEvents();
    benchmark::DoNotOptimize(editor.document()->pageCount());
  }
}
BENCHMARK(BM_FillReportInEditor)->Unit(benchmark::kMillisecond);

void BM_WriteReport(benchmark::State& state) {
  QTextDocument document;
  // Reading and filling happen once, before the loop, so only the writing is timed.
  ReadRtf(Template(), &document);
  Fill(&document, Chart());
  for (auto _ : state)
    benchmark::DoNotOptimize(WriteRtf(document).size());
}
BENCHMARK(BM_WriteReport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform while QApplication is constructed, so the variable must be set before
  // that; a value given by the caller is kept. The application must exist before the editor
  // benchmark creates its widget.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
