// velmora-ecg: beats of a raw ECG recording, found the way the ECG recorder's
// sessions find them (filter chain, automatic or threshold detector).
//
//   velmora-ecg [--invert] [--manual [--threshold T] [--skip S]] [--filtered OUT] INPUT
//
// INPUT holds raw ECG at 500 samples per second: a text file with one value in µV
// per line, or a "device.emu" capture (8-byte records, channel 0 is the ECG). One
// line per reported beat goes to stdout: R-wave time in s, RR interval in ms and
// R amplitude in µV, tab-separated. Exit status 2 for unreadable input (the
// message names the file and line) or a wrong command line.

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/ecg_chain.h"

namespace {

constexpr std::string_view kProgram = "velmora-ecg";
constexpr int kFailed = 2;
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
  std::cerr << kProgram << ": " << message << '\n';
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

// Runs every sample through the chain, prints the beats and writes the
// filtered signal when asked to.
class Processor {
 public:
  Processor(velmora::EcgChain& chain, std::ofstream* filtered)
      : chain_(chain), filtered_(filtered) {}

  void Put(float raw) {
    const velmora::EcgChainSample s = chain_.Put(raw);
    if (filtered_) {
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, s.ecg);
      *result.ptr = '\n';
      filtered_->write(buffer, result.ptr + 1 - buffer);
    }
    if (s.beat) {
      std::cout << Fixed(s.pulseTime, 3) << '\t' << Fixed(s.pulseValue, 1) << '\t'
                << Fixed(s.pulseEcgValue, 1) << '\n';
    }
  }

 private:
  velmora::EcgChain& chain_;
  std::ofstream* filtered_;
};

bool ReadText(const std::string& name, std::ifstream& in, Processor& processor) {
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') {
      continue;
    }
    const std::optional<float> value = ParseNumber(text);
    if (!value) {
      ReportError(name + ":" + std::to_string(number) + ": not a value in uV: \"" +
                  std::string(text.substr(0, 40)) + "\"");
      return false;
    }
    processor.Put(*value);
  }
  if (in.bad()) {
    ReportError(name + ": read error");
    return false;
  }
  return true;
}

bool ReadEmulation(const std::string& name, std::ifstream& in, Processor& processor) {
  unsigned char record[8];
  long index = 0;
  for (;; ++index) {
    in.read(reinterpret_cast<char*>(record), sizeof record);
    if (in.gcount() < static_cast<std::streamsize>(sizeof record)) {
      break;
    }
    const uint32_t bits = uint32_t{record[0]} | uint32_t{record[1]} << 8 |
                          uint32_t{record[2]} << 16 | uint32_t{record[3]} << 24;
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) {
      ReportError(name + ": record " + std::to_string(index + 1) + " (byte " +
                  std::to_string(index * 8) + "): channel 0 is not a finite number");
      return false;
    }
    processor.Put(value);
  }
  if (in.bad()) {
    ReportError(name + ": read error");
    return false;
  }
  if (in.gcount() > 0) {  // a capture cut short: only whole records count
    ReportError(name + ": the last " + std::to_string(in.gcount()) +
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
    return kFailed;
  }
  if (help) {
    PrintUsage(std::cout);
    return 0;
  }

  const bool emulation =
      options.format.empty() ? IsEmulationName(options.input) : options.format == "emu";
  std::ifstream in(options.input, std::ios::binary);
  if (!in) {
    ReportError(options.input + ": cannot open");
    return kFailed;
  }
  std::ofstream filtered;
  if (!options.filtered.empty()) {
    filtered.open(options.filtered, std::ios::binary | std::ios::trunc);
    if (!filtered) {
      ReportError(options.filtered + ": cannot create");
      return kFailed;
    }
  }

  velmora::EcgChain chain;
  chain.SetECGInvert(options.invert);
  chain.SetupECG(options.manual, options.threshold.value_or(kDefaultThreshold),
                 options.skip.value_or(kDefaultSkip));
  Processor processor(chain, options.filtered.empty() ? nullptr : &filtered);
  const bool read = emulation ? ReadEmulation(options.input, in, processor)
                              : ReadText(options.input, in, processor);
  if (!options.filtered.empty()) {
    filtered.close();
    if (!filtered) {
      ReportError(options.filtered + ": write error");
      return kFailed;
    }
  }
  return read ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int status = Run(argc, argv);
    std::cout.flush();
    return std::cout ? status : kFailed;
  } catch (const std::exception& e) {
    ReportError(e.what());
    return kFailed;
  }
}
