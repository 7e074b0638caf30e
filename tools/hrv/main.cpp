// velmora-hrv: HRV indices of recordings from the command line.
//
//   velmora-hrv FILE            the result list of one input, one "key=value" line per index
//   velmora-hrv [--csv] INPUT...  a CSV table, one row per input, every scalar index
//   --standard                  adds the standard indices of the field after the list
//                               (or as further CSV columns)
//   --correct[=auto|LEVEL]      corrects beat artefacts first (automatic classification, or
//                               the threshold mode at a level) and lists them before the
//                               indices (or counts them in further CSV columns)
//   velmora-hrv --coherence FILE  the coherence ratio every 5 s and its mean
//   velmora-hrv --resonance FILE --step START-END@RATE...  the resonance-frequency table
//
// An input is a record file (".bfd", with the "badrr.dat" of its prefix), a text file
// with one RR interval in ms per line, or a folder whose "RR.bfd" files (at any depth)
// are each an input. Exit status: 0 when every input was read, 1 when the review's
// loading rules left part of one out (named on stderr), 2 when one could not be read or
// a record file holds no interval (the others are still analysed); 2 also for a wrong
// command line.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/artefact_correction.h"
#include "analysis/breathing_table.h"
#include "analysis/hrv_indices.h"
#include "analysis/hrv_result.h"
#include "analysis/result_list.h"
#include "analysis/standard_indices.h"
#include "examination/hrv_input.h"
#include "interchange/text_fields.h"
#include "platform/command_line.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "velmora-hrv";
constexpr int kInputFailed = velmora::tools::kExitFailed;

void PrintUsage(std::ostream& out) {
  out << "usage: " << kProgram << " [--csv] [--standard] [--correct[=auto|LEVEL]] FILE|FOLDER...\n"
      << "  FILE    a record file (.bfd, with the badrr.dat of its prefix) or a text file\n"
      << "          with one RR interval in ms per line (blank lines and # lines skipped)\n"
      << "  FOLDER  every file named ...RR.bfd inside it, at any depth\n"
      << "One file: the HRV result list, one key=value line per index.\n"
      << "Several inputs, a folder or --csv: a CSV table with one row per input.\n"
      << "--standard: the standard indices (SDNN, pNN50, Welch and Lomb-Scargle bands, SD1/SD2,\n"
      << "            sample entropy, DFA) after the list, or as further columns.\n"
      << "--correct: corrects ectopic, missed, extra and misaligned beats before the analysis\n"
      << "           and lists each (time in s, kind) before the indices, or counts them in\n"
      << "           further columns; =LEVEL uses the threshold mode instead: verylow (450 ms),\n"
      << "           low (350), medium (250), strong (150), verystrong (50).\n"
      << "--coherence FILE: the coherence ratio every 5 s (time_s,ratio), the time in each\n"
      << "            level (low < 0.5 <= medium < 2 <= high) and the mean.\n"
      << "--resonance FILE --step START-END@RATE...: per paced-breathing step (seconds from\n"
      << "            the start, breaths/min) LF power and peak, peak-to-trough heart rate,\n"
      << "            phase to the pacer and coherence, then the recommended rate.\n";
}

struct TInput {
  fs::path File;
  std::optional<std::string> ListError;  // the folder could not be listed
};

void ReportError(const std::string& message) {
  velmora::tools::ReportError(kProgram, message);
}

// Set when the review's loading rules left part of an input out (named on stderr).
bool g_left_out = false;

// The correction asked for on the command line; none leaves the beats as read.
std::optional<velmora::TArtefactMethod> g_correct;

// Reads one input's beats; its notices and, when it cannot be read, its error go to stderr.
bool ReadInput(const fs::path& file, velmora::TRRList& beats, std::string& error) {
  std::vector<std::string> notices;
  const bool read = velmora::ReadHRVInputBeats(file, beats, error, &notices);
  for (const std::string& notice : notices) {
    ReportError(notice);
    g_left_out = true;
  }
  if (!read) {
    ReportError(error);
  }
  return read;
}

// Analyses one input; false when it could not be read (the message is already on stderr).
// With `standard`, its list of standard indices too.
bool Analyse(const fs::path& file, velmora::THRVResult& result, std::string& error,
             std::string* standard = nullptr, velmora::TArtefactCorrection* correction = nullptr) {
  velmora::TRRList beats;
  if (!ReadInput(file, beats, error)) {
    return false;
  }
  if (g_correct && correction != nullptr) {
    *correction = velmora::CorrectArtefacts(velmora::BeatTimes(beats), *g_correct);
    beats = velmora::ApplyBeatEdits(std::move(beats), correction->Edits);
  }
  result = velmora::CalcHRVResult(beats);
  if (standard != nullptr) {
    *standard = velmora::FormatStandardList(velmora::CalcStandardIndices(beats));
  }
  return true;
}

void PrintLines(const std::vector<velmora::TResultLine>& lines) {
  for (const auto& line : lines) {
    std::cout << line.Key << '=' << line.Value << '\n';
  }
}

std::string Percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

int RunSingle(const fs::path& file, bool withStandard) {
  velmora::THRVResult result;
  std::string error;
  std::string standard;
  velmora::TArtefactCorrection correction;
  if (!Analyse(file, result, error, withStandard ? &standard : nullptr, &correction)) {
    return kInputFailed;
  }
  if (g_correct) {
    for (const velmora::TFoundArtefact& artefact : correction.Found) {
      char time[32];
      std::snprintf(time, sizeof time, "%.3f", artefact.TimeMs / 1000.0);
      std::cout << "Artefact=" << time << ',' << velmora::ArtefactKindName(artefact.Kind) << '\n';
    }
    std::cout << "Corrected=" << correction.Edits.size() << '\n'
              << "CorrectedPercent=" << Percent(correction.CorrectedPercent()) << '\n';
  }
  PrintLines(velmora::HRVResultLines(result));
  PrintLines(velmora::SplitResultList(standard));
  return 0;
}

int RunTable(const std::vector<TInput>& inputs, bool withStandard) {
  const auto& keys = velmora::HRVScalarKeys();
  const std::vector<std::string> no_keys;
  const auto& standard_keys = withStandard ? velmora::StandardKeys() : no_keys;
  std::cout << "File";
  for (const auto& key : keys) {
    std::cout << ',' << velmora::CsvField(key);
  }
  for (const auto& key : standard_keys) {
    std::cout << ',' << velmora::CsvField(key);
  }
  if (g_correct) {
    for (int kind = 0; kind < velmora::kArtefactKinds; ++kind) {
      std::cout << ",Artefacts_"
                << velmora::ArtefactKindName(static_cast<velmora::TArtefactKind>(kind));
    }
    std::cout << ",CorrectedPercent";
  }
  std::cout << ",Error\n";
  int status = 0;
  for (const auto& input : inputs) {
    velmora::THRVResult result;
    std::string error;
    std::string standard;
    std::vector<velmora::TResultLine> lines;  // none for an input that was not analysed
    velmora::TArtefactCorrection correction;
    bool analysed = false;
    if (input.ListError) {
      error = *input.ListError;
      ReportError(error);
      status = kInputFailed;
    } else if (!Analyse(input.File, result, error, withStandard ? &standard : nullptr,
                        &correction)) {
      status = kInputFailed;
    } else if (result.TooShort) {
      error = velmora::kHRVSmallSampleText;
      analysed = true;
    } else {
      lines = velmora::HRVResultLines(result);
      analysed = true;
    }
    std::cout << velmora::CsvField(input.File.string());
    for (const auto& key : keys) {
      std::cout << ',';
      for (const auto& line : lines) {
        if (line.Key == key) {
          std::cout << velmora::CsvField(line.Value);
          break;
        }
      }
    }
    const auto standard_lines = velmora::SplitResultList(standard);
    for (const auto& key : standard_keys) {
      std::cout << ',';
      for (const auto& line : standard_lines) {
        if (line.Key == key) {
          std::cout << velmora::CsvField(line.Value);
          break;
        }
      }
    }
    if (g_correct) {
      for (int kind = 0; kind < velmora::kArtefactKinds; ++kind) {
        std::cout << ',';
        if (analysed) {
          std::cout << correction.Count(static_cast<velmora::TArtefactKind>(kind));
        }
      }
      std::cout << ',' << (analysed ? Percent(correction.CorrectedPercent()) : std::string());
    }
    std::cout << ',' << velmora::CsvField(error) << '\n';
  }
  return status;
}

enum class TBreathingMode { None, Coherence, Resonance };

// The coherence curve or the resonance table of one input.
int RunBreathing(const fs::path& file, TBreathingMode mode,
                 const std::vector<velmora::TBreathingStep>& steps) {
  velmora::TRRList beats;
  std::string error;
  if (!ReadInput(file, beats, error)) {
    return kInputFailed;
  }
  const velmora::TBeatSeries series = velmora::BeatSeriesOf(beats);
  if (mode == TBreathingMode::Coherence) {
    velmora::TCoherenceMeter meter;
    velmora::WriteCoherenceTable(std::cout, meter.Curve(series.Times, series.Flags()), {});
  } else {
    velmora::WriteResonanceTable(std::cout,
                                 velmora::AssessResonance(series.Times, series.Flags(), steps));
  }
  return 0;
}

int Run(int argc, char** argv) {
  bool csv = false;
  TBreathingMode breathing = TBreathingMode::None;
  std::vector<velmora::TBreathingStep> steps;
  bool standard = false;
  bool options_done = false;
  bool any_folder = false;
  std::vector<TInput> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--csv") {
      csv = true;
    } else if (!options_done && arg == "--standard") {
      standard = true;
    } else if (!options_done && (arg == "--correct" || arg.starts_with("--correct="))) {
      const std::string_view value = arg == "--correct"
                                         ? std::string_view("auto")
                                         : arg.substr(std::string_view("--correct=").size());
      velmora::TArtefactMethod method;
      if (value != "auto") {
        method.Threshold = velmora::ThresholdLevelOfName(value);
        if (!method.Threshold) {
          ReportError("unknown correction level " + std::string(value) +
                      " (auto, verylow, low, medium, strong or verystrong)");
          PrintUsage(std::cerr);
          return kInputFailed;
        }
      }
      g_correct = method;
    } else if (!options_done && (arg == "--coherence" || arg == "--resonance")) {
      breathing = arg == "--coherence" ? TBreathingMode::Coherence : TBreathingMode::Resonance;
    } else if (!options_done && arg == "--step") {
      velmora::TBreathingStep step;
      std::string error;
      if (i + 1 >= argc) {
        ReportError("--step needs START-END@RATE");
        return kInputFailed;
      }
      if (!velmora::ParseBreathingStep(argv[++i], step, error)) {
        ReportError(error);
        return kInputFailed;
      }
      steps.push_back(step);
    } else if (!options_done && (arg == "-h" || arg == "--help")) {
      PrintUsage(std::cout);
      return 0;
    } else if (!options_done && arg.size() > 1 && arg.front() == '-') {
      ReportError("unknown option " + std::string(arg));
      PrintUsage(std::cerr);
      return kInputFailed;
    } else {
      const fs::path path(arg);
      std::error_code ec;
      if (!fs::is_directory(path, ec)) {
        inputs.push_back({path, std::nullopt});
        continue;
      }
      any_folder = true;
      std::vector<fs::path> files;
      std::vector<std::string> errors;
      velmora::FindRecordFiles(path, files, errors);
      for (auto& error : errors) {  // a folder that cannot be listed fails the run
        inputs.push_back({path, std::move(error)});
      }
      if (files.empty() && errors.empty()) {
        inputs.push_back({path, path.string() + ": no RR.bfd record files in this folder"});
      }
      for (auto& file : files) {
        inputs.push_back({std::move(file), std::nullopt});
      }
    }
  }
  if (inputs.empty()) {
    PrintUsage(std::cerr);
    return kInputFailed;
  }
  if (breathing != TBreathingMode::None || !steps.empty()) {
    if (csv || standard || g_correct || any_folder || inputs.size() != 1) {
      ReportError("--coherence and --resonance take one file and no other option");
      return kInputFailed;
    }
    if ((breathing == TBreathingMode::Resonance) == steps.empty()) {
      ReportError("--resonance needs at least one --step, and --step needs --resonance");
      return kInputFailed;
    }
    const int status = RunBreathing(inputs.front().File, breathing, steps);
    return status == 0 && g_left_out ? velmora::tools::kExitLeftOut : status;
  }
  const int status = !csv && !any_folder && inputs.size() == 1
                         ? RunSingle(inputs.front().File, standard)
                         : RunTable(inputs, standard);
  return status == 0 && g_left_out ? velmora::tools::kExitLeftOut : status;
}

}  // namespace

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked(kProgram, argc, argv)) {
    return velmora::tools::kExitOk;
  }
  return velmora::tools::RunTool(kProgram, Run, argc, argv);
}
