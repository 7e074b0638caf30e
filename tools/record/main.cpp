// velmora-record: records one monitoring session into an examination folder without a
// window, the record files exactly as the monitoring window writes them ("ECG.bfd" and
// "RR.bfd" from the ECG recorder or a strap's raw ECG, "RR.bfd" from the pulse sensor or a
// strap's heart rate). The USB device (or its emulation, --emulation) is the one of the
// program folder this program lies in.
//   --device ecg|pulse|strap  the device (default ecg)
//   --address ADDRESS   the strap's Bluetooth address (default: the first strap a scan finds)
//   --ecg               the strap's raw ECG instead of its heart rate
//   --seconds N         the recording's length (default 300 with ECG; beats only stop after
//                       one rhythmogram page, 301 beats, or after N seconds when given)
//   --owner NAME        the participant named in the record headers
// Prints each record file written and its record count, a strap's notices on the error
// stream; status 2 with one line per problem when the device does not open, falls silent
// (a strap reconnecting is waited for) or a record file fails.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/command_line.h"
#include "sessions/core/headless_recording.h"
#include "strap/strap_beat_source.h"
#include "strap/strap_scan.h"

namespace {

constexpr std::string_view kProgram = "velmora-record";
constexpr int kDefaultEcgSeconds = 300;
// A length beyond a day is a typing error, not a session.
constexpr long kMaxSeconds = 24 * 3600;

constexpr char kUsage[] =
    "usage: velmora-record [--device ecg|pulse|strap] [--address ADDRESS] [--ecg] [--emulation]\n"
    "                      [--seconds N] [--owner NAME] EXAM_FOLDER\n"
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
  bool strap = false;
  bool strapEcg = false;
  QString address;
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
      strap = value == "strap";
      if (value == "ecg") {
        model = TDeviceModel::EcgRecorder;
      } else if (value == "pulse") {
        model = TDeviceModel::PulseSensor;
      } else if (!strap) {
        Fail("--device: \"" + tools::Printable(value) + "\" is not ecg, pulse or strap");
        return kExitFailed;
      }
    } else if (arg == "--address" && hasValue) {
      const std::string value = argv[++i];
      address = QString::fromStdString(value);
      if (QBluetoothAddress(address).isNull()) {
        Fail("--address: \"" + tools::Printable(value) + "\" is no Bluetooth address");
        return kExitFailed;
      }
    } else if (arg == "--ecg") {
      strapEcg = true;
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
  if (!strap && (strapEcg || !address.isEmpty())) {
    Fail("--address and --ecg need --device strap");
    return kExitFailed;
  }
  if (strap && emulation) {
    Fail("a strap has no emulation");
    return kExitFailed;
  }
  const QFileInfo folderInfo(folder);
  if (!folderInfo.isDir()) {
    Fail(Local(folder) + ": no such folder");
    return kExitFailed;
  }

  int appArgc = 1;
  QCoreApplication app(appArgc, argv);
  TMonitoringSetup setup;
  setup.SID = QDir::cleanPath(folderInfo.absoluteFilePath()) + u'/';
  setup.OwnerName = owner;
  setup.WithEcg = strap ? strapEcg : model == TDeviceModel::EcgRecorder;
  setup.Length = static_cast<int>(seconds >= 0 ? seconds : setup.WithEcg ? kDefaultEcgSeconds : -1);

  THeadlessHooks hooks;
  hooks.Problem = [](const QString& line) { Fail(Local(line)); };
  hooks.Written = [](const QString& file, long long records) {
    std::cout << Local(file) << '\t' << records << " records\n";
  };
  std::unique_ptr<TBeatSource> source;
  if (strap) {
    if (address.isEmpty()) {
      address = FindStrap(strapEcg);
      if (address.isEmpty()) {
        Fail(strapEcg ? "no strap with raw ECG found" : "no heart-rate strap found");
        return kExitFailed;
      }
    }
    TStrapOptions options;
    options.Link.Address = QBluetoothAddress(address);
    options.Link.Ecg = strapEcg;
    options.Notice = [](const TStrapEvent& event) {
      std::cerr << kProgram << ": " << Local(StrapNoticeEnglish(event)) << '\n';
    };
    auto strapSource = std::make_unique<TStrapBeatSource>(options);
    const TStrapBeatSource* watched = strapSource.get();
    hooks.SilenceExpected = [watched] { return watched->SilenceExpected(); };
    hooks.SilentText = [watched] {
      const QString error = watched->Error();
      return error.isEmpty() ? QStringLiteral("the strap sends nothing") : error;
    };
    source = std::move(strapSource);
    hooks.OpenFailure = [watched] {
      return QStringLiteral("the strap does not open: ") + watched->Error();
    };
  } else {
    TDeviceOptions options;
    options.ProgramFolder = QCoreApplication::applicationDirPath() + u'/';
    options.EmulationDevice = emulation;
    options.ShowMessage = [](const QString& text, const QString&) { Fail(Local(text)); };
    source = MakeBeatSource(model, options);
    const bool ecg = setup.WithEcg;
    hooks.OpenFailure = [ecg] {
      return ecg ? QStringLiteral("the ECG recorder does not open")
                 : QStringLiteral("the pulse sensor does not open");
    };
  }
  return RecordWithoutWindow(std::move(source), setup, hooks) ? tools::kExitOk : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked(kProgram, argc, argv)) {
    return velmora::tools::kExitOk;
  }
  return velmora::tools::RunTool(kProgram, Run, argc, argv);
}
