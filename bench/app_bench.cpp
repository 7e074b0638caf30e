// Start-up of the main window to the filled participant list, and switching to a
// participant's examinations, on a database of 2,000 participants with 5 examinations
// each (goals: under 1 s and under 100 ms).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/data_tree.h"
#include "app/main_window.h"
#include "storage/program_paths.h"

using namespace velmora;

namespace {

// Both counts are also the row counts the benchmarks check for, so the generated folders and the
// checks change together.
constexpr int kPatients = 2000;
constexpr int kSeances = 5;

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) {
    f.write(bytes);
  }
}

// The database folder of the benchmark, made once.
const QString& ProgramFolder() {
  // Declared before `program` and static, so the folder outlives the benchmarks and is removed
  // when the program exits.
  static QTemporaryDir dir;
  static const QString program = [] {
    const QString root = dir.path() + QStringLiteral("/program/");
    const QString data = root + QStringLiteral("DB/DATA/");
    for (int p = 1; p <= kPatients; ++p) {
      // Multiplying by 7919 scatters the names, so their order differs from the folder order: p =
      // 1 gives P07919 and p = 13 gives P02947 (102947 modulo 100000). As 7919 shares no factor
      // with 100000, no two participants get the same name.
      const QString name = QStringLiteral("P%1").arg((p * 7919) % 100000, 5, 10, QChar(u'0'));
      const QString patient =
          data + QStringLiteral("Student%1_%2/").arg(p, 4, 10, QChar(u'0')).arg(name);
      QDir().mkpath(patient);
      Write(
          patient + QStringLiteral("Info.txt"),
          "Name=" + name.toLatin1() + "\r\nSurname=Smith\r\nAge=40\r\nGender=M\r\nAntro1=180\r\n");
      // The number s also leads the date, so a participant's examinations run from 01-01-2020 to
      // 05-01-2020.
      for (int s = 1; s <= kSeances; ++s) {
        const QString seance = patient + QStringLiteral("Testblock%1/").arg(s, 4, 10, QChar(u'0'));
        QDir().mkpath(seance);
        Write(seance + QStringLiteral("Info.txt"),
              QStringLiteral("Date=%1-01-2020 10:00\r\nStatus=1\r\nDataType=0\r\n")
                  .arg(s, 2, 10, QChar(u'0'))
                  .toLatin1());
      }
    }
    return root;
  }();
  return program;
}

void BM_StartupToFilledList(benchmark::State& state) {
  // The first call of ProgramFolder writes the whole database; doing it here keeps that work out
  // of the measured loop.
  InitProgramPaths(ProgramFolder() + QStringLiteral("Velmora"));
  for (auto _ : state) {
    TfmMain w;
    w.show();  // opens the database and fills the list
    benchmark::DoNotOptimize(w.PatientTV()->Model().rowCount());
    // No events are processed between show() and this check, so the rows must be there when show()
    // returns. A short list is reported as an error instead of as a fast time.
    if (w.PatientTV()->Model().rowCount() != kPatients) {
      state.SkipWithError("the list is not complete");
    }
    state.PauseTiming();
    w.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFilledList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SwitchToExaminations(benchmark::State& state) {
  InitProgramPaths(ProgramFolder() + QStringLiteral("Velmora"));
  TfmMain w;
  w.show();
  int row = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.PatientTV()->FocusRow(row);
    // Steps of 37 share no factor with 2000, so each row is visited once before one repeats: 0,
    // 37, ... 1998, 35. Successive passes therefore open different participants.
    row = (row + 37) % kPatients;
    state.ResumeTiming();
    w.SetPatientObservationView(false, true);
    benchmark::DoNotOptimize(w.CourseTV()->Model().rowCount());
    state.PauseTiming();
    if (w.CourseTV()->Model().rowCount() != kSeances) {
      state.SkipWithError("the examinations are not listed");
    }
    // Goes back to the participants with the clock stopped, so the next pass again starts from
    // that list.
    w.SetPatientObservationView(true, true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwitchToExaminations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already chosen in the environment. It has to be set
  // before QApplication, which picks the platform plugin when constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
