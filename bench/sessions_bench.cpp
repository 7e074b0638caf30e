// The cost of one read-loop tick of the training and monitoring windows, end to end:
// the emulated recorder's frames through filters and detectors, the engines, the
// series appends, and the one queued replot of a 1600x900 window (offscreen).
//   normal tick:   100 ms of samples (50, about one beat)
//   catch-up tick: 10 s of buffered samples (5000) in one tick

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "sessions/training_mon_window.h"
#include "sessions/training_window.h"

namespace {

using namespace velmora;

class TSteppedClock : public TMonotonicClock {
 public:
  qint64 NowMs() const override { return Now; }
  qint64 Now = 0;
};

TSessionConfig Config(const TMonotonicClock* clock) {
  TSessionConfig config;
  config.ProgramFolder = QStringLiteral(VELMORA_PROGRAM_DIR "/");
  config.DeviceType = TDeviceModel::EcgRecorder;
  config.EmulationDevice = true;
  config.Clock = clock;
  return config;
}

void Step(TSessionWindow& window, TSteppedClock& clock, qint64 ms) {
  clock.Now += ms;
  window.Tick();
  // The queued replots run here, as the event loop would run them after the tick.
  QApplication::processEvents();
}

// A training window recording its first session, on the tab given.
void TrainingTick(benchmark::State& state, qint64 ms, int tab) {
  TSteppedClock clock;
  QTemporaryDir exam;
  TfmTraining window(Config(&clock));
  window.resize(1600, 900);
  if (!window.Begin(exam.path() + u'/', QStringLiteral("59:59"), QString(), 0.5f)) {
    state.SkipWithError("device did not open");
    return;
  }
  window.show();
  window.sbStart->click();
  for (int i = 0; i < 5; ++i) {
    Step(window, clock, 1000);
    window.CountdownTick();
  }
  for (int i = 0; i < 200; ++i) {  // past the first 15 s: threshold and flower on
    Step(window, clock, 100);
  }
  window.PageControl1->setCurrentIndex(tab);
  for (auto _ : state) {
    Step(window, clock, ms);
  }
  state.SetItemsProcessed(state.iterations() * ms / 2);  // samples
  window.close();
  window.Finish();
}

void BM_TrainingTick_Ecg(benchmark::State& state) {
  TrainingTick(state, 100, 0);
}
void BM_TrainingTick_Flower(benchmark::State& state) {
  TrainingTick(state, 100, 1);
}
void BM_TrainingCatchUpTick_10s(benchmark::State& state) {
  TrainingTick(state, 10000, 0);
}

void BM_MonitoringTick(benchmark::State& state) {
  TSteppedClock clock;
  QTemporaryDir exam;
  TfmTrainingMon window(Config(&clock));
  window.resize(1600, 900);
  if (!window.Begin(exam.path() + u'/', QStringLiteral("59:59"))) {
    state.SkipWithError("device did not open");
    return;
  }
  window.show();
  window.sbStart->click();
  for (int i = 0; i < 50; ++i) {
    Step(window, clock, 100);
  }
  for (auto _ : state) {
    Step(window, clock, 100);
  }
  state.SetItemsProcessed(state.iterations() * 50);
  window.close();
  window.Finish();
}

BENCHMARK(BM_TrainingTick_Ecg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrainingTick_Flower)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrainingCatchUpTick_10s)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_MonitoringTick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
