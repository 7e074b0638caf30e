#pragma once

// What the command-line tools share. One exit-status rule for all of them: 0 when every
// input was read and every output written; 1 when they were, but the review's loading
// rules left part of a recording out (beats whose time is no number or out of order, a
// part record, an unreadable "badrr.dat"); 2 for anything else (a wrong command line, an
// input that cannot be read or holds a bad value, an output that cannot be written), with
// the reason on stderr, one line per problem, starting with the program's name.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/whole_file.h"

namespace velmora::tools {

inline constexpr int kExitOk = 0;
// Done, but part of an input was damaged and left out as the review leaves it out (each
// such part named on stderr).
inline constexpr int kExitLeftOut = 1;
inline constexpr int kExitFailed = 2;

// "program: message" on stderr.
void ReportError(std::string_view program, std::string_view message);

// True when the command line is exactly "--version": the program's name and version are
// then printed on stdout ("velmora-hrv 0.1"), and the program ends with kExitOk.
bool PrintVersionIfAsked(std::string_view program, int argc, char** argv);

// Text from a file made safe to print on a terminal: control characters and bytes from
// 0x80 on are written as \xHH, and at most maxBytes of it are shown ("..." after).
std::string Printable(std::string_view text, std::size_t maxBytes = 40);

// Runs a tool's main part: an escaped exception or a failed write to stdout becomes
// kExitFailed with the reason.
int RunTool(std::string_view program, int (*run)(int argc, char** argv), int argc, char** argv);

// Lines of a regular file, read in chunks, each at most kMaxLine bytes long. LF and CR LF
// end a line; the line end is not part of the line.
class TLineReader {
 public:
  static constexpr std::size_t kMaxLine = 4096;

  bool Open(const std::filesystem::path& file, std::string& error);
  // The next line; false at the end of the file, or with `error` set on a read error
  // or a line that is too long.
  bool Next(std::string& line, std::string& error);
  long LineNumber() const { return lineNumber_; }

 private:
  bool Fill(std::string& error);

  TInputFile file_;
  bool open_ = false;
  std::filesystem::path name_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool end_ = false;
  long lineNumber_ = 0;
};

}  // namespace velmora::tools
