// The review's speed where the operator feels it: opening a 7-minute ECG recording (from
// the reference ECG) or a 24-hour beats-only one up to the first paint of the first tab,
// and one step of dragging a beat marker (the move and the repaint of the chart).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "acquisition/record_file.h"
#include "platform/charts/ecg_review_chart.h"
#include "review/beats_tab.h"
#include "review/ecg_beat_editor.h"
#include "review/signalsview.h"
#include "tests/review/reference_recording.h"

using namespace velmora;

namespace {

QTemporaryDir* gDir = nullptr;
QString gEcgPrefix;
QString gBeatsPrefix;

void MakeRecordings() {
  gDir = new QTemporaryDir;
  gEcgPrefix = gDir->path() + QStringLiteral("/ecg/");
  gBeatsPrefix = gDir->path() + QStringLiteral("/beats/");
  QDir().mkpath(gEcgPrefix);
  QDir().mkpath(gBeatsPrefix);
  QString error;
  if (!test::WriteReferenceRecording(QStringLiteral(VELMORA_SHARED_DATA), gEcgPrefix, 420,
                                     &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    std::exit(1);
  }
  // A day of beats: 100,000 intervals around 860 ms with a slow and a breathing rhythm.
  const int handle = CreateRecordFile(gBeatsPrefix, QStringLiteral("RR"), QStringLiteral("Bench"));
  double t = 0;
  for (int i = 0; i < 100000; ++i) {
    const double rr = 860 + 60 * std::sin(i / 900.0) + 25 * std::sin(i / 3.7);
    t += rr;
    WriteRecord(handle, static_cast<float>(t / 1000.0), static_cast<float>(rr));
  }
  CloseRecordFile(handle);
}

void OpenToFirstPaint(benchmark::State& state, const QString& prefix) {
  TfmSignalsview frame;
  frame.resize(1600, 1000);
  frame.show();
  QApplication::processEvents();
  for (auto _ : state) {
    frame.SetSessionID(QString());
    frame.SetSessionID(prefix);
    frame.sTabSheet1->repaint();  // paints the tab and its charts now
  }
  state.counters["beats"] = static_cast<double>(frame.Document().Beats().size());
  state.counters["samples"] = static_cast<double>(frame.Document().Ecg().Time.size());
}

void BM_OpenEcgRecording(benchmark::State& state) {
  OpenToFirstPaint(state, gEcgPrefix);
}
BENCHMARK(BM_OpenEcgRecording)->Unit(benchmark::kMillisecond);

void BM_OpenBeatsOnlyDay(benchmark::State& state) {
  OpenToFirstPaint(state, gBeatsPrefix);
}
BENCHMARK(BM_OpenBeatsOnlyDay)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
  TfmSignalsview frame;
  frame.resize(1600, 1000);
  frame.show();
  frame.SetSessionID(gEcgPrefix);
  QApplication::processEvents();
  TEcgReviewChart* chart = frame.sTabSheet1->Chart1;
  QWidget* plot = chart->findChild<QWidget*>(QStringLiteral("plot"));
  TEcgBeatEditor& editor = frame.sTabSheet1->Editor();
  chart->ReplotNow();
  const int beat = 5;
  const QPointF start(editor.BeatColumn(beat), chart->PlotArea().center().y());
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, plot->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(plot, &event);
  };
  send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    // Back and forth by a few pixels, each step moved and painted.
    const QPointF at = start + QPointF((step++ % 8) - 4, 0);
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    plot->repaint();
  }
  send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MakeRecordings();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete gDir;
  return 0;
}
