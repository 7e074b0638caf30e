// Filling the shipped examination report after every beat edit: the template read from
// the program's "Language/" folder, the 43 placeholders replaced with texts and the two
// chart pictures; alone, and in a shown editor laid out as the operator sees it. Goal:
// well under 50 ms, so the review's Recalculate stays instant.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include "analysis/result_list.h"
#include "review/report_builder.h"

#ifdef VELMORA_BENCH_REPORT_PICTURES
#include <QTemporaryDir>
#include <cmath>

#include "acquisition/record_file.h"
#include "review/report_charts.h"
#include "review/review_document.h"
#endif

namespace {

using namespace velmora;

// Fixed indices in the "key=value" lines that ParseHRVResult takes, so no analysis is run to get
// them.
const char kResult[] =
    "N=352\r\nMean=867.3\r\nStdDev=48.1\r\nPulse=69.0\r\nRMax=1012.0\r\nRMin=712.0\r\n"
    "X=300.0\r\nCV=5.5\r\nRMax/Rmin=1.4\r\nModa=825.0\r\nAModa=38.4\r\nIN=77.6\r\n"
    "RMSSD=39.5\r\nPAPR=46.5\r\nIVR=128.0\r\nVPR=4.0\r\nHF=831.4\r\nLF=812.4\r\nVLF=701.2\r\n"
    "TP=2345.0\r\n%HF=35.5\r\n%LF=34.6\r\n%VLF=29.9\r\n%HFnu=50.6\r\n%LFnu=49.4\r\n"
    "LF/HF=1.0\r\nIC=1.2";

// Draws a zigzag at twice the report's chart size, for example from (60, 260) to (66, 250) at x =
// 60.
QImage Chart() {
  QImage chart(kReportChartWidth * 2, kReportChartHeight * 2, QImage::Format_ARGB32_Premultiplied);
  chart.fill(Qt::white);
  QPainter painter(&chart);
  painter.setPen(QPen(Qt::blue, 3));
  for (int x = 0; x < chart.width() - 10; x += 6)
    painter.drawLine(x, 200 + x % 70, x + 6, 260 - x % 50);
  painter.end();
  // Set after painting: a painter opened on an image with a pixel ratio scales its coordinates,
  // and the numbers above are meant as raw pixels.
  chart.setDevicePixelRatio(kReportChartPixelRatio);
  return chart;
}

// The benchmarks call this before their loops, so parsing the indices and drawing the two charts
// are not part of the measured time.
TReportInput Input() {
  TReportInput input;
  input.Prefix = QStringLiteral("/db/1 A/1/");
  input.Result = ParseHRVResult(kResult);
  input.Card = {QStringLiteral("Participant"), "35", "170", "70", 170, 70};
  input.RealSessionDuration = 305;
  input.ChartRR = Chart();
  input.ChartSpectrum = Chart();
  return input;
}

const QString kLanguages = QStringLiteral(VELMORA_PROGRAM_DIR) + QStringLiteral("/Language/");
// Ignores the key and returns the built-in text, so looking up texts costs next to nothing and
// needs no language file.
const TTextLookup kTexts = [](QStringView, const QString& builtIn) { return builtIn; };

void BM_FillShippedReport(benchmark::State& state) {
  const TReportInput input = Input();
  for (auto _ : state) {
    // A new document for each pass, so the fill starts from an empty one; creating and destroying
    // it is included in the time.
    QTextDocument document;
    // Without the template there would be little to fill and the time would mean nothing.
    // SkipWithError does not leave the loop by itself, hence the break.
    if (BuildReport(&document, input, kLanguages, QStringLiteral("Russian"), QLocale::c(), kTexts,
                    nullptr) != TTemplateStatus::Loaded) {
      state.SkipWithError("the shipped template is not in the program folder");
      break;
    }
    benchmark::DoNotOptimize(document.characterCount());
  }
}
BENCHMARK(BM_FillShippedReport)->Unit(benchmark::kMillisecond);

// Fills the document that the visible editor is already showing, so the editor is attached to it
// during the edits. Compare with BM_FillShippedReportThenShow, which attaches the document
// afterwards.
void BM_FillShippedReportInEditor(benchmark::State& state) {
  const TReportInput input = Input();
  QTextEdit editor;
  editor.resize(800, 1000);
  editor.show();
  for (auto _ : state) {
    BuildReport(editor.document(), input, kLanguages, QStringLiteral("Russian"), QLocale::c(),
                kTexts, nullptr);
    // Lets the pending layout and paint events run inside the measured time; otherwise their cost
    // would be missed.
    QApplication::processEvents();
    benchmark::DoNotOptimize(editor.document()->pageCount());
  }
}
BENCHMARK(BM_FillShippedReportInEditor)->Unit(benchmark::kMillisecond);

// As the statistics tab does it: built aside, then handed to the editor to lay out once.
void BM_FillShippedReportThenShow(benchmark::State& state) {
  const TReportInput input = Input();
  QTextEdit editor;
  editor.resize(800, 1000);
  editor.show();
  for (auto _ : state) {
    // The editor is the parent and so owns the document, but does not display it until
    // setDocument, which keeps the editor out of the filling.
    auto* document = new QTextDocument(&editor);
    BuildReport(document, input, kLanguages, QStringLiteral("Russian"), QLocale::c(), kTexts,
                nullptr);
    // A QPointer becomes null if setDocument already deletes the old document, so the check below
    // never touches a dead object.
    const QPointer<QTextDocument> previous = editor.document();
    editor.setDocument(document);
    // A document is given up only if the editor is its parent; one owned elsewhere is left alone.
    // deleteLater leaves the deletion to the event loop.
    if (previous != nullptr && previous->parent() == &editor)
      previous->deleteLater();
    QApplication::processEvents();
    benchmark::DoNotOptimize(editor.document()->pageCount());
  }
}
BENCHMARK(BM_FillShippedReportThenShow)->Unit(benchmark::kMillisecond);

#ifdef VELMORA_BENCH_REPORT_PICTURES
// The whole last step of the review's recalculation: both pictures drawn from a recording
// of 400 beats, then the shipped template filled with them.
void BM_ReportWithItsPictures(benchmark::State& state) {
  QTemporaryDir dir;
  const QString prefix = dir.path() + QStringLiteral("/");
  const int file = CreateRecordFile(prefix, QStringLiteral("RR"), QStringLiteral("Bench"));
  double t = 0;
  // Intervals are in milliseconds, between 735 and 905, and the time column is in seconds. t grows
  // after the write, so each record holds the beat's time and the interval that follows: first 0
  // and 820, then 0.82 and about 842.
  for (int i = 0; i < 400; ++i) {
    const double rr = 820 + 60 * std::sin(i * 0.35) + 25 * std::sin(i * 0.05);
    WriteRecord(file, static_cast<float>(t / 1000), static_cast<float>(rr));
    t += rr;
  }
  // The file is closed before the document loads the same folder.
  CloseRecordFile(file);
  ReviewDocument recording;
  recording.Load(prefix, false);
  TReportInput input = Input();
  // The indices now come from the recording, and the loop replaces both charts; the participant's
  // card and the duration stay those of Input().
  input.Result = recording.Result();
  for (auto _ : state) {
    // Drawn anew in each pass, so the time covers the pictures as well as the text.
    const TReportCharts charts = MakeReportCharts(recording, kTexts);
    input.ChartRR = charts.RR;
    input.ChartSpectrum = charts.Spectrum;
    QTextDocument document;
    BuildReport(&document, input, kLanguages, QStringLiteral("Russian"), QLocale::c(), kTexts,
                nullptr);
    benchmark::DoNotOptimize(document.characterCount());
  }
}
BENCHMARK(BM_ReportWithItsPictures)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  // A variable that is set but empty counts as unset here, and a platform chosen by the user is
  // kept. This must come before QApplication, which reads it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Runs after QApplication has taken its own options out of argc and argv, so the benchmark
  // library sees what is left.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
