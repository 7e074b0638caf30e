// velmora-record: records one monitoring session into an examination folder without a
// window, the record files exactly as the monitoring window writes them ("ECG.bfd" and
// "RR.bfd" from the ECG recorder, "RR.bfd" from the pulse sensor). The device (or its
// emulation, --emulation) is the one of the program folder this program lies in.
//   --device ecg|pulse  the device model (default ecg)
//   --seconds N         the recording's length (default 300 for the ECG recorder; the
//                       pulse sensor stops after one rhythmogram page, 301 beats, or
//                       after N seconds when given)
//   --owner NAME        the participant named in the record headers
// Prints each record file written and its record count; status 2 with one line per
// problem when the device does not open, falls silent or a record file fails.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "examination/examination_layout.h"
#include "platform/command_line.h"
#include "sessions/core/session_run.h"

namespace {

constexpr std::string_view kProgram = "velmora-record";
constexpr int kDefaultEcgSeconds = 300;
// A length beyond a day is a typing error, not a session.
constexpr long kMaxSeconds = 24 * 3600;

constexpr char kUsage[] =
    "usage: velmora-record [--device ecg|pulse] [--emulation] [--seconds N] [--owner NAME] "
    "EXAM_FOLDER\n"
    "Records a monitoring session into EXAM_FOLDER without a window.\n";

std::string Local(const QString& text) {
  return QDir::toNativeSeparators(text).toLocal8Bit().toStdString();
}

void Fail(std::string_view message) {
  velmora::tools::ReportError(kProgram, message);
}

int Run(int argc, char** argv) {
  using namespace velmora;
  using tools::kExitFailed;
  TDeviceModel model = TDeviceModel::EcgRecorder;
  bool emulation = false;
  long seconds = -1;
  QString owner;
  QString folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return tools::kExitOk;
    }
    if (arg == "--emulation") {
      emulation = true;
    } else if (arg == "--device" && hasValue) {
      const std::string value = argv[++i];
      if (value == "ecg") {
        model = TDeviceModel::EcgRecorder;
      } else if (value == "pulse") {
        model = TDeviceModel::PulseSensor;
      } else {
        Fail("--device: \"" + tools::Printable(value) + "\" is neither ecg nor pulse");
        return kExitFailed;
      }
    } else if (arg == "--seconds" && hasValue) {
      const std::string value = argv[++i];
      char* end = nullptr;
      seconds = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || seconds < 1 || seconds > kMaxSeconds) {
        Fail("--seconds: \"" + tools::Printable(value) + "\" is no whole number from 1 to " +
             std::to_string(kMaxSeconds));
        return kExitFailed;
      }
    } else if (arg == "--owner" && hasValue) {
      owner = QString::fromLocal8Bit(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-' && folder.isEmpty()) {
      folder = QString::fromLocal8Bit(argv[i]);
    } else {
      std::cerr << kUsage;
      return kExitFailed;
    }
  }
  if (folder.isEmpty()) {
    std::cerr << kUsage;
    return kExitFailed;
  }
  const QFileInfo folderInfo(folder);
  if (!folderInfo.isDir()) {
    Fail(Local(folder) + ": no such folder");
    return kExitFailed;
  }

  int appArgc = 1;
  QCoreApplication app(appArgc, argv);
  TDeviceOptions options;
  options.ProgramFolder = QCoreApplication::applicationDirPath() + u'/';
  options.EmulationDevice = emulation;
  options.ShowMessage = [](const QString& text, const QString&) { Fail(Local(text)); };

  TMonitoringSetup setup;
  setup.SID = QDir::cleanPath(folderInfo.absoluteFilePath()) + u'/';
  setup.OwnerName = owner;
  setup.WithEcg = model == TDeviceModel::EcgRecorder;
  setup.Length = static_cast<int>(seconds >= 0 ? seconds : setup.WithEcg ? kDefaultEcgSeconds : -1);
  TSessionRun run(MakeBeatSource(model, options), setup);
  if (!run.Open()) {
    Fail(setup.WithEcg ? "the ECG recorder does not open" : "the pulse sensor does not open");
    return kExitFailed;
  }
  bool failed = false;
  QObject::connect(&run, &TSessionRun::Problem, &app,
                   [&](TSessionRun::TProblem kind, const QString& text) {
                     if (text.isEmpty()) {
                       return;
                     }
                     // Write failures are listed from the result; a silent device ends it.
                     if (kind == TSessionRun::TProblem::SilentDevice) {
                       Fail(Local(text));
                     }
                     failed = true;
                     QCoreApplication::quit();
                   });
  QObject::connect(&run, &TSessionRun::Ended, &app, &QCoreApplication::quit);
  run.StartRecording();
  if (!failed) {
    run.StartTimer();
    QCoreApplication::exec();
  }
  run.Finish();

  const TRunResult result = run.Result();
  for (const QString& file : result.Files) {
    const bool ecg = file.endsWith(QLatin1String(kEcgRecordName));
    std::cout << Local(file) << '\t' << (ecg ? result.EcgRecords : result.RRRecords)
              << " records\n";
  }
  if (!result.Problem.isEmpty()) {
    for (const QString& problem : result.Problem.split(QStringLiteral("; "))) {
      Fail(Local(problem));
    }
  }
  return failed || !result.Recorded() || !result.Problem.isEmpty() ? kExitFailed : tools::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked(kProgram, argc, argv)) {
    return velmora::tools::kExitOk;
  }
  return velmora::tools::RunTool(kProgram, Run, argc, argv);
}
