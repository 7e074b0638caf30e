// velmora-import: a participant's beats-only examination from a file of RR intervals.
//
//   velmora-import [--unit ms|s] [--column NAME] [--time-column NAME] PARTICIPANT_FOLDER FILE
//
// FILE holds one interval per line (ms or s, told apart by their size) or is a table
// with a header row (comma, semicolon or tab separated) whose interval column is named
// like "RR", "RR (ms)", "rr_s", "IBI" or "NN", or as --column says; a "time" column
// (s) places the beats. UTF-8, or UTF-16 as spreadsheets save "Unicode text". Prints the new
// examination's folder. Exit status 0, or 2 with the reason on stderr (the file's line named); then
// nothing was created.

#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>
#include <string>
#include <string_view>

#include "examination/import_examination.h"
#include "interchange/rr_import.h"
#include "platform/command_line.h"
#include "platform/text_codec.h"
#include "platform/whole_file.h"

namespace {

constexpr std::string_view kProgram = "velmora-import";
constexpr int kFailed = 2;
constexpr std::size_t kMaxInputBytes = std::size_t{256} << 20;

void Usage(std::ostream& out) {
  out << "usage: " << kProgram
      << " [--unit ms|s] [--column NAME] [--time-column NAME] PARTICIPANT_FOLDER FILE\n"
      << "  FILE  one RR interval per line (ms or s, detected), or a CSV/TSV table with a header\n"
      << "        row; the interval column is the first named RR..., NN..., IBI... or --column,\n"
      << "        the beat times (s) come from a \"time\" column or --time-column when there is "
         "one.\n"
      << "Creates a beats-only examination in PARTICIPANT_FOLDER and prints its folder.\n";
}

int Fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
  return kFailed;
}

int Run(int argc, char** argv) {
  velmora::TRRImportOptions options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "-h" || arg == "--help") {
      Usage(std::cout);
      return 0;
    } else if (arg == "--unit" && has_value) {
      const std::string_view unit = argv[++i];
      if (unit == "ms") {
        options.Unit = velmora::TRRUnit::Milliseconds;
      } else if (unit == "s") {
        options.Unit = velmora::TRRUnit::Seconds;
      } else {
        return Fail("--unit takes ms or s, not " + std::string(unit));
      }
    } else if (arg == "--column" && has_value) {
      options.Column = argv[++i];
    } else if (arg == "--time-column" && has_value) {
      options.TimeColumn = argv[++i];
    } else if (arg.size() > 1 && arg.front() == '-') {
      Usage(std::cerr);
      return Fail("unknown option or missing value: " + std::string(arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.size() != 2) {
    Usage(std::cerr);
    return kFailed;
  }
  const std::string& file = positional[1];
  std::string bytes;
  std::string error;
  if (!velmora::ReadWholeFile(file, bytes, error, kMaxInputBytes)) {
    return Fail(error);
  }
  // Spreadsheets save "Unicode text" as UTF-16; the parser reads UTF-8.
  bytes = velmora::Utf8OfTextFile(QByteArray::fromStdString(bytes)).toStdString();
  velmora::TRRImport import;
  velmora::TRRImportError parse_error;
  if (!velmora::ParseRRImport(bytes, options, import, parse_error)) {
    return Fail(file + ": " + velmora::DescribeImportError(parse_error));
  }
  QString examination;
  if (!velmora::ImportExamination(QString::fromStdString(positional[0]), import,
                                  QFileInfo(QString::fromStdString(file)).fileName(), examination,
                                  error)) {
    return Fail(error);
  }
  std::cout << examination.toStdString() << '\n';
  std::cerr << kProgram << ": " << import.Intervals.size() << " intervals in "
            << (import.Unit == velmora::TRRUnit::Seconds ? "s" : "ms")
            << (import.Table ? ", column \"" + import.Column + "\"" : std::string()) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked(kProgram, argc, argv)) {
    return velmora::tools::kExitOk;
  }
  QCoreApplication app(argc, argv);  // QString's file names need the locale's codec
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
