/*
 * Helpers for console programs, and a reader that cuts a file into lines. RunTool wraps a
 * program's main part and turns exceptions and failed output into an exit status, with ReportError
 * giving the reason. In TLineReader, Open has to succeed before Next yields lines; Next takes them
 * from buffer_ at pos_ and calls Fill for another chunk when no complete line is left.
 */
#include "platform/command_line.h"

#include <cstring>
#include <exception>
#include <iostream>

#include "platform/version.h"

namespace velmora::tools {

bool PrintVersionIfAsked(std::string_view program, int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) {
    return false;
  }
  std::cout << program << ' ' << kVersion << '\n' << std::flush;
  return true;
}

void ReportError(std::string_view program, std::string_view message) {
  std::cerr << program << ": " << message << '\n';
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, as \x5C, so a "\x41" standing literally in the text cannot be
    // mistaken for an escaped byte. maxBytes counts input bytes, and each may become four
    // characters.
    if (c < 0x20 || c >= 0x7F || c == '\\') {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (text.size() > maxBytes) {
    shown += "...";
  }
  return shown;
}

int RunTool(std::string_view program, int (*run)(int argc, char** argv), int argc, char** argv) {
  try {
    const int status = run(argc, argv);
    // Buffered output may fail only when flushed, so the stream is tested after the flush; a
    // failure replaces the tool's own status.
    std::cout.flush();
    if (!std::cout) {
      ReportError(program, "cannot write to the standard output");
      return kExitFailed;
    }
    return status;
  } catch (const std::exception& e) {
    ReportError(program, e.what());
    return kExitFailed;
  }
}

bool TLineReader::Open(const std::filesystem::path& file, std::string& error) {
  name_ = file;
  open_ = file_.Open(file, error);
  return open_;
}

bool TLineReader::Fill(std::string& error) {
  // Dropping the consumed lines first keeps the buffer down to one unfinished line plus one chunk,
  // whatever the file's size.
  buffer_.erase(0, pos_);
  pos_ = 0;
  char chunk[65536];
  const std::ptrdiff_t got = file_.Read(chunk, sizeof chunk, error);
  if (got < 0) {
    return false;
  }
  end_ = got == 0;
  buffer_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

bool TLineReader::Next(std::string& line, std::string& error) {
  error.clear();
  if (!open_) {
    return false;
  }
  for (;;) {
    const std::size_t end = buffer_.find('\n', pos_);
    const std::size_t length = (end == std::string::npos ? buffer_.size() : end) - pos_;
    // Tested before looking for a line end, so a file without any LF is refused early instead of
    // being gathered in memory.
    if (length > kMaxLine + 1) {  // + 1: a CR before the LF
      error = name_.string() + ":" + std::to_string(lineNumber_ + 1) + ": line longer than " +
              std::to_string(kMaxLine) + " bytes";
      return false;
    }
    // At the end of the file, remaining text counts as a line even without LF: "a\nb" gives "a"
    // and "b", while "a\n" gives only "a".
    if (end != std::string::npos || (end_ && pos_ < buffer_.size())) {
      line.assign(buffer_, pos_, length);
      pos_ += length + (end != std::string::npos ? 1 : 0);
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      ++lineNumber_;
      return true;
    }
    if (end_) {
      return false;
    }
    if (!Fill(error)) {
      return false;
    }
  }
}

}  // namespace velmora::tools
