// velmora-export: one recording of an examination for other programs.
//
//   velmora-export EXAM_FOLDER [--stage N] --edf OUT.edf
//   velmora-export EXAM_FOLDER [--stage N] --csv OUT.csv
//
// EDF+: the ECG at 500 Hz in uV (or, for beats only, the RR tachogram in ms), the
// participant and the examination's start in the header, every beat and every excluded
// interval as an annotation. CSV: OUT.csv with time_s, rr_ms, excluded, suspicious per
// beat, and OUT_indices.csv with the result list and the standard indices as key,value.
// Exit status 0; 1 when the review's loading rules left part of the recording out, or
// the examination's "Date" could not be read and the start is written as unknown (named
// on stderr; the output holds what the review shows); or 2 with the reason on stderr (no
// output file is left then), also for beats alone with no interval among them.

#include <QCoreApplication>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "examination/examination_layout.h"
#include "examination/export_recording.h"
#include "platform/command_line.h"

namespace {

constexpr std::string_view kProgram = "velmora-export";
constexpr int kFailed = 2;

void Usage(std::ostream& out) {
  out << "usage: " << kProgram << " EXAM_FOLDER [--stage N] --edf OUT.edf | --csv OUT.csv\n"
      << "  --stage N  the recording of training stage N (1 to 6; 1, the default, is the\n"
      << "             examination's own ECG.bfd/RR.bfd)\n"
      << "  --edf      EDF+: ECG in uV at 500 Hz (beats only: RR in ms at 4 Hz), beats and\n"
      << "             excluded intervals as annotations\n"
      << "  --csv      OUT.csv: time_s,rr_ms,excluded,suspicious per beat; OUT_indices.csv:\n"
      << "             the result list and the standard indices as key,value\n";
}

int Fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
  return kFailed;
}

int Run(int argc, char** argv) {
  std::string folder, edf, csv;
  int stage = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "-h" || arg == "--help") {
      Usage(std::cout);
      return 0;
    } else if (arg == "--stage" && has_value) {
      const std::string_view text = argv[++i];
      const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), stage);
      if (ec != std::errc() || ptr != text.data() + text.size() || stage < 1 ||
          stage > velmora::kExaminationStages) {
        return Fail("--stage takes 1 to " + std::to_string(velmora::kExaminationStages) + ", not " +
                    std::string(text));
      }
    } else if (arg == "--edf" && has_value) {
      edf = argv[++i];
    } else if (arg == "--csv" && has_value) {
      csv = argv[++i];
    } else if (arg.size() > 1 && arg.front() == '-') {
      Usage(std::cerr);
      return Fail("unknown option or missing value: " + std::string(arg));
    } else if (folder.empty()) {
      folder = arg;
    } else {
      Usage(std::cerr);
      return kFailed;
    }
  }
  if (folder.empty() || edf.empty() == csv.empty()) {
    Usage(std::cerr);
    return kFailed;
  }
  // An output must not replace a file of the recording itself.
  const std::filesystem::path out = edf.empty() ? csv : edf;
  const QString examination = QString::fromStdString(folder);
  if (velmora::IsRecordingFile(examination, stage, out) ||
      (!csv.empty() &&
       velmora::IsRecordingFile(examination, stage, velmora::IndicesCsvFile(out)))) {
    return Fail(out.string() + ": is an input of the export");
  }
  velmora::TEdfRecording recording;
  std::string error;
  std::vector<std::string> notices;
  const bool loaded = velmora::LoadExportRecording(examination, stage, recording, error, &notices);
  for (const std::string& notice : notices) {
    std::cerr << kProgram << ": " << notice << '\n';
  }
  if (!loaded) {
    return Fail(error);
  }
  const bool written = edf.empty() ? velmora::ExportCsv(recording.Beats, csv, error)
                                   : velmora::WriteEdfPlus(edf, recording, error);
  if (!written) {
    return Fail(error);
  }
  std::cerr << kProgram << ": " << recording.Beats.size() << " beats"
            << (recording.Ecg.empty()
                    ? ""
                    : ", " + std::to_string(recording.Ecg.size()) + " ECG samples")
            << '\n';
  return notices.empty() ? 0 : velmora::tools::kExitLeftOut;
}

}  // namespace

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked(kProgram, argc, argv)) {
    return velmora::tools::kExitOk;
  }
  QCoreApplication app(argc, argv);
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
