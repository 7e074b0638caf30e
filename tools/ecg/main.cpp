// velmora-ecg: beats of a raw ECG recording, found the way the ECG recorder's
// sessions find them (filter chain, automatic or threshold detector).
//
//   velmora-ecg [--invert] [--manual [--threshold T] [--skip S]] [--filtered OUT] INPUT
//
// INPUT holds raw ECG at 500 samples per second: a text file with one value in µV
// per line, or a "device.emu" capture (8-byte records, channel 0 is the ECG). One
// line per reported beat goes to stdout: R-wave time in s, RR interval in ms and
// R amplitude in µV, tab-separated. Exit status 2 for unreadable input (the
// message names the file and line), an output that cannot be written or a wrong
// command line. The filtered signal is written beside OUT and renamed into place
// only when complete; OUT may not be INPUT.

#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/ecg_chain.h"
#include "platform/command_line.h"
#include "platform/whole_file.h"

namespace {

using velmora::tools::kExitFailed;
using velmora::tools::Printable;

constexpr std::string_view kProgram = "velmora-ecg";
// What a participant without detector settings starts with.
constexpr float kDefaultThreshold = 100;  // µV
constexpr float kDefaultSkip = 400;       // ms

void PrintUsage(std::ostream& out) {
  out << "usage: " << kProgram
      << " [--invert] [--manual [--threshold T] [--skip S]] [--filtered OUT]\n"
         "       [--format text|emu] INPUT\n"
         "  INPUT         raw ECG at 500 samples/s: a text file with one value in uV per line\n"
         "                (blank lines and # lines skipped) or a device.emu capture (8-byte\n"
         "                records, channel 0); chosen by the .emu extension unless --format\n"
         "  --invert      negate the ECG before filtering\n"
         "  --manual      report the threshold detector's beats instead of the automatic one's\n"
         "  --threshold T required fall in uV (default 100), with --manual\n"
         "  --skip S      dead time after a beat in ms (default 400), with --manual\n"
         "  --filtered OUT  also write the filtered ECG to OUT, one value in uV per line\n"
         "Output: one line per beat: R-wave time (s), RR interval (ms), R amplitude (uV),\n"
         "tab-separated.\n";
}

void ReportError(const std::string& message) {
  velmora::tools::ReportError(kProgram, message);
}

std::string_view Trim(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) {
    return {};
  }
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

std::optional<float> ParseNumber(std::string_view text) {
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string Fixed(float value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// The filtered signal, one value a line, collected in chunks and written beside its
// destination; every write is checked.
class FilteredOutput {
 public:
  bool Open(const std::string& file, std::string& error) { return file_.Open(file, error); }

  void Put(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\n';
    pending_.append(buffer, result.ptr + 1);
    if (pending_.size() >= kChunk && ok_) {
      ok_ = file_.Write(pending_, error_);
      pending_.clear();
    }
  }

  // Writes the rest and puts the file in place; false with the reason otherwise.
  bool Finish(std::string& error) {
    if (ok_ && file_.Write(pending_, error_) && file_.Commit(error_)) {
      return true;
    }
    file_.Discard();
    error = error_;
    return false;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  velmora::TAtomicFile file_;
  std::string pending_;
  std::string error_;
  bool ok_ = true;
};

// Runs every sample through the chain, prints the beats and writes the
// filtered signal when asked to.
class Processor {
 public:
  Processor(velmora::EcgChain& chain, FilteredOutput* filtered)
      : chain_(chain), filtered_(filtered) {}

  void Put(float raw) {
    const velmora::EcgChainSample s = chain_.Put(raw);
    if (filtered_) {
      filtered_->Put(s.ecg);
    }
    if (s.beat) {
      std::cout << Fixed(s.pulseTime, 3) << '\t' << Fixed(s.pulseValue, 1) << '\t'
                << Fixed(s.pulseEcgValue, 1) << '\n';
    }
  }

 private:
  velmora::EcgChain& chain_;
  FilteredOutput* filtered_;
};

bool ReadText(const std::string& name, Processor& processor) {
  velmora::tools::TLineReader in;
  std::string error;
  if (!in.Open(name, error)) {
    ReportError(error);
    return false;
  }
  std::string line;
  while (in.Next(line, error)) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') {
      continue;
    }
    const std::optional<float> value = ParseNumber(text);
    if (!value) {
      ReportError(name + ":" + std::to_string(in.LineNumber()) + ": not a value in uV: \"" +
                  Printable(text) + "\"");
      return false;
    }
    processor.Put(*value);
  }
  if (!error.empty()) {
    ReportError(error);
    return false;
  }
  return true;
}

bool ReadEmulation(const std::string& name, Processor& processor) {
  velmora::TInputFile in;
  std::string error;
  if (!in.Open(name, error)) {
    ReportError(error);
    return false;
  }
  std::string bytes;
  long index = 0;
  char chunk[8 * 8192];
  for (std::ptrdiff_t got; (got = in.Read(chunk, sizeof chunk, error)) != 0;) {
    if (got < 0) {
      ReportError(error);
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
    for (const velmora::TRecordPair& record : velmora::DecodeRecords(bytes)) {
      if (!std::isfinite(record.Time)) {
        ReportError(name + ": record " + std::to_string(index + 1) + " (byte " +
                    std::to_string(index * 8) + "): channel 0 is not a finite number");
        return false;
      }
      processor.Put(record.Time);  // channel 0, the ECG
      ++index;
    }
    bytes.erase(0, bytes.size() - bytes.size() % velmora::kRecordSize);
  }
  if (!bytes.empty()) {  // a capture cut short: only whole records count
    ReportError(name + ": the last " + std::to_string(bytes.size()) +
                " bytes are not a whole record and were ignored");
  }
  return true;
}

struct Options {
  bool invert = false;
  bool manual = false;
  std::optional<float> threshold, skip;
  std::string filtered;
  std::string format;  // "text", "emu" or empty: by extension
  std::string input;
};

// Empty on success, otherwise what is wrong with the command line.
std::string ParseCommandLine(int argc, char** argv, Options& options, bool& help) {
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The word after an option is its value.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    if (optionsDone || arg.empty() || arg.front() != '-') {
      if (!options.input.empty()) {
        return "only one INPUT";
      }
      options.input = std::string(arg);
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg == "-h" || arg == "--help") {
      help = true;
    } else if (arg == "--invert") {
      options.invert = true;
    } else if (arg == "--manual") {
      options.manual = true;
    } else if (arg == "--threshold" || arg == "--skip") {
      const auto text = value();
      const std::optional<float> number = text ? ParseNumber(*text) : std::nullopt;
      if (!number) {
        return std::string(arg) + " needs a number";
      }
      (arg == "--threshold" ? options.threshold : options.skip) = *number;
    } else if (arg == "--filtered") {
      const auto text = value();
      if (!text || text->empty()) {
        return "--filtered needs a file name";
      }
      options.filtered = std::string(*text);
    } else if (arg == "--format") {
      const auto text = value();
      if (!text || (*text != "text" && *text != "emu")) {
        return "--format needs text or emu";
      }
      options.format = std::string(*text);
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  if (help) {
    return {};
  }
  if (options.input.empty()) {
    return "no INPUT";
  }
  if ((options.threshold || options.skip) && !options.manual) {
    return "--threshold and --skip set the threshold detector: add --manual";
  }
  return {};
}

bool IsEmulationName(const std::string& name) {
  if (name.size() < 4) {
    return false;
  }
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext == ".emu";
}

int Run(int argc, char** argv) {
  Options options;
  bool help = false;
  if (const std::string error = ParseCommandLine(argc, argv, options, help); !error.empty()) {
    ReportError(error);
    PrintUsage(std::cerr);
    return kExitFailed;
  }
  if (help) {
    PrintUsage(std::cout);
    return 0;
  }
  // Writing the output over the input would destroy the recording being read.
  if (!options.filtered.empty() &&
      (options.filtered == options.input || velmora::IsSameFile(options.filtered, options.input))) {
    ReportError(options.filtered + ": the output would replace the input; name another file");
    return kExitFailed;
  }

  const bool emulation =
      options.format.empty() ? IsEmulationName(options.input) : options.format == "emu";
  FilteredOutput filtered;
  if (!options.filtered.empty()) {
    std::string error;
    if (!filtered.Open(options.filtered, error)) {
      ReportError(error);
      return kExitFailed;
    }
  }

  velmora::EcgChain chain;
  chain.SetECGInvert(options.invert);
  chain.SetupECG(options.manual, options.threshold.value_or(kDefaultThreshold),
                 options.skip.value_or(kDefaultSkip));
  Processor processor(chain, options.filtered.empty() ? nullptr : &filtered);
  const bool read =
      emulation ? ReadEmulation(options.input, processor) : ReadText(options.input, processor);
  if (!read) {
    return kExitFailed;  // the unfinished output is dropped with `filtered`
  }
  if (!options.filtered.empty()) {
    std::string error;
    if (!filtered.Finish(error)) {
      ReportError(error);
      return kExitFailed;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked(kProgram, argc, argv)) {
    return velmora::tools::kExitOk;
  }
  return velmora::tools::RunTool(kProgram, Run, argc, argv);
}
