/*
 * Reads beat lists for HRV analysis from record files or from plain text with one interval per
 * line, and finds record files below a folder. ReadHRVInputBeats chooses the reader by extension.
 * For a record file, the excluded intervals and the pair file are looked up beside it and passed
 * on together with it; a text file stands alone and yields no notices.
 */
#include "examination/hrv_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "acquisition/beat_pair_file.h"
#include "examination/recording_input.h"
#include "interchange/text_fields.h"
#include "platform/command_line.h"
#include "platform/whole_file.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Only text is lowered, so suffix must be given in lower case.
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         LowerAscii(text.substr(text.size() - suffix.size())) == suffix;
}

}  // namespace

namespace {

// The file `name` of the record file's prefix ("x/2_RR.bfd" -> "x/2_" + name), letter case
// not regarded; empty when there is none.
fs::path PrefixSibling(const fs::path& RecordFile, std::string_view name) {
  const std::string record_name = RecordFile.filename().string();
  if (!EndsWithNoCase(record_name, "rr.bfd")) {
    return {};
  }
  // 6 is the length of "rr.bfd": "2_RR.bfd" leaves "2_", and "RR.bfd" leaves an empty prefix.
  const std::string wanted = record_name.substr(0, record_name.size() - 6) + std::string(name);
  const fs::path folder = RecordFile.parent_path();
  // The exact spelling is tried first, which spares the listing and settles the choice when
  // several spellings lie side by side.
  fs::path exact = folder / wanted;
  std::error_code ec;
  if (fs::exists(exact, ec)) {
    return exact;
  }
  // Recordings copied from a case-insensitive file system may spell it differently.
  const std::string wanted_lower = LowerAscii(wanted);
  // A bare "RR.bfd" has an empty parent path, which cannot be listed, so "." stands in for it. The
  // result is still built from folder and gets no "./" in front. A folder that cannot be listed
  // ends the same way as one without the file.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (LowerAscii(it->path().filename().string()) == wanted_lower) {
      return folder / it->path().filename();
    }
  }
  return {};
}

}  // namespace

fs::path ExcludedIntervalsFile(const fs::path& RecordFile) {
  return PrefixSibling(RecordFile, kExcludedIntervalsName);
}

fs::path BeatPairFile(const fs::path& RecordFile) {
  return PrefixSibling(RecordFile, kBeatPairName);
}

// Loading can succeed with too few beats, so the count is checked afterwards and turns the result
// into a failure. Notices is replaced in both cases, so the caller learns what was left out even
// when false is returned.
bool ReadRecordFileBeats(const fs::path& File, TRRList& Beats, std::string& Error,
                         std::vector<std::string>* Notices) {
  std::vector<std::string> notices;
  bool read = tools::LoadToolBeats({File, ExcludedIntervalsFile(File), BeatPairFile(File)}, Beats,
                                   notices, Error);
  if (read) {
    Error = tools::TooFewBeats(File, Beats);
    read = Error.empty();
  }
  if (Notices != nullptr) {
    *Notices = std::move(notices);
  }
  return read;
}

// Turns intervals into beat times. A default beat goes in ahead of the first interval, so n
// intervals give n + 1 beats: 800 and 810 put the last two of three beats at 800 and 1610 ms. A
// bad line empties Beats again. A file of only blank lines and "#" comments returns true with no
// beats.
bool ReadIntervalTextBeats(const fs::path& File, TRRList& Beats, std::string& Error) {
  Beats.clear();
  std::string bytes;
  if (!ReadWholeFile(File, bytes, Error, kMaxInputBytes)) {
    return false;
  }
  std::string_view text(bytes);
  // A UTF-8 byte order mark would otherwise stick to the first line and make its number
  // unreadable.
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  double time = 0.0;  // summed in double so that long lists do not drift
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    // Without a final newline, find gives npos; both min calls hold the positions to the text's
    // size, so the last line is read and the loop ends.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') {
      continue;
    }
    double interval = 0.0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), interval);
    const std::string where = File.string() + ":" + std::to_string(line_number) + ": ";
    // The whole trimmed line must be one number, so "800 ms" is refused, and so are "nan" and
    // "inf", which from_chars would accept.
    if (ec != std::errc() || ptr != line.data() + line.size() || !std::isfinite(interval) ||
        interval <= 0.0) {
      Error = where + "not a positive RR interval in ms: \"" + tools::Printable(line) + "\"";
      Beats.clear();
      return false;
    }
    if (interval > kMaxIntervalMs) {
      Error = where + "RR interval above " + std::to_string(static_cast<int>(kMaxIntervalMs)) +
              " ms: \"" + tools::Printable(line) + "\"";
      Beats.clear();
      return false;
    }
    if (Beats.empty()) {
      Beats.push_back(TRRData{});
    }
    time += interval;
    TRRData beat;
    beat.Rtime = time;
    Beats.push_back(beat);
  }
  return true;
}

bool ReadHRVInputBeats(const fs::path& File, TRRList& Beats, std::string& Error,
                       std::vector<std::string>* Notices) {
  // Cleared here because the text reader does not touch Notices and would leave those of an
  // earlier file.
  if (Notices != nullptr) {
    Notices->clear();
  }
  if (LowerAscii(File.extension().string()) == ".bfd") {
    return ReadRecordFileBeats(File, Beats, Error, Notices);
  }
  return ReadIntervalTextBeats(File, Beats, Error);
}

// Walks the tree with a list of pending folders instead of recursion. A folder that cannot be
// listed adds an error and the walk goes on, so Files is usable even when false is returned.
bool FindRecordFiles(const fs::path& Folder, std::vector<fs::path>& Files,
                     std::vector<std::string>& Errors) {
  Files.clear();
  Errors.clear();
  std::vector<fs::path> pending = {Folder};
  while (!pending.empty()) {
    const fs::path folder = std::move(pending.back());
    pending.pop_back();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      // Kept apart from ec, so that an entry whose type cannot be read is skipped without ending
      // the listing of its folder.
      std::error_code type_ec;
      // Links to folders are not followed: a loop would never end.
      if (it->is_directory(type_ec) && !it->is_symlink(type_ec)) {
        pending.push_back(it->path());
      } else if (it->is_regular_file(type_ec) &&
                 EndsWithNoCase(it->path().filename().string(), "rr.bfd")) {
        Files.push_back(it->path());
      }
    }
    if (ec) {
      Errors.push_back(folder.string() + ": cannot list the folder: " + ec.message());
    }
  }
  // Directory order is unspecified; sorting gives the same sequence on each run.
  std::sort(Files.begin(), Files.end());
  return Errors.empty();
}

}  // namespace velmora
