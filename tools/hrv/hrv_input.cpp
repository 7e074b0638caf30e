/*
 * Reads beat times from two kinds of file and finds record files below a folder. The extension
 * picks the reader: record files hold times in seconds and may have a companion list of excluded
 * beats, while text files hold intervals that are summed into times. Both readers deliver
 * milliseconds, and they leave the list empty on failure, so a caller cannot mistake half a
 * recording for a whole one.
 */
#include "tools/hrv/hrv_input.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {

bool ReadWholeFile(const fs::path& file, std::string& bytes, std::string& error) {
  std::error_code ec;
  // Some platforms let a stream open a folder and fail only at the read, so folders get their own
  // message first. A missing file falls through to the open below.
  if (fs::is_directory(file, ec)) {
    error = file.string() + ": is a folder, not a file";
    return false;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = file.string() + ": cannot open: " + std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (stream.bad()) {
    error = file.string() + ": read error";
    return false;
  }
  return true;
}

// Folds ASCII letters only, whatever the locale, so the bytes of UTF-8 names stay intact.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

// The suffix must be given in lower case, because only the text is folded.
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && Lower(text.substr(text.size() - suffix.size())) == suffix;
}

float LittleEndianFloat(const char* bytes) {
  std::uint32_t bits = 0;
  // Assembling from the highest byte down makes the result independent of the host's byte order:
  // 00 00 80 3F gives 0x3F800000, which is 1.0.
  for (int i = 3; i >= 0; --i) {
    bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return std::bit_cast<float>(bits);
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// "3_RR.bfd" leads to "3_badrr.dat" in the same folder. An empty path means that the name does not
// fit or that no such companion was found.
fs::path ExcludedIntervalsFile(const fs::path& RecordFile) {
  const std::string name = RecordFile.filename().string();
  if (!EndsWithNoCase(name, "rr.bfd")) {
    return {};
  }
  const std::string wanted = name.substr(0, name.size() - 6) + "badrr.dat";
  const fs::path folder = RecordFile.parent_path();
  fs::path exact = folder / wanted;
  std::error_code ec;
  if (fs::exists(exact, ec)) {
    return exact;
  }
  // Recordings copied from a case-insensitive file system may spell it differently.
  const std::string wanted_lower = Lower(wanted);
  // A bare file name has an empty parent path, which cannot be listed, hence ".". A listing error
  // ends the search as if nothing matched.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (Lower(it->path().filename().string()) == wanted_lower) {
      return folder / it->path().filename();
    }
  }
  return {};
}

// Positions count from 1. Flags are only set, never cleared, and repeated or out-of-range
// positions have no effect.
void ApplyExcludedIntervals(std::string_view BadRRText, TRRList& Beats) {
  // A line is compared as text with the position written in decimal, so "07" or " 7"
  // name no beat, just as they would not match on the system that writes the file.
  std::set<std::string, std::less<>> positions;
  std::size_t start = 0;
  while (start <= BadRRText.size()) {
    std::size_t end = BadRRText.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      end = BadRRText.size();
    }
    // CR and LF each end a piece, so "3\r\n7" yields "3", an empty piece skipped here, and "7".
    if (end > start) {
      positions.emplace(BadRRText.substr(start, end - start));
    }
    start = end + 1;
  }
  for (std::size_t i = 0; i < Beats.size(); ++i) {
    if (positions.contains(std::to_string(i + 1))) {
      Beats[i].IsBad = true;
    }
  }
}

bool ReadRecordFileBeats(const fs::path& File, TRRList& Beats, std::string& Error) {
  Beats.clear();
  std::string bytes;
  if (!ReadWholeFile(File, bytes, Error)) {
    return false;
  }
  const std::size_t header_end = bytes.find('\0');
  if (header_end == std::string::npos) {
    Error = File.string() + ": not a record file (no NUL byte ends the header)";
    return false;
  }
  const std::size_t first = header_end + 1;
  // Division drops an incomplete last record: 20 bytes after the header give 2 records, and 4
  // bytes are ignored.
  const std::size_t count = (bytes.size() - first) / 8;
  Beats.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Only the first four bytes of each 8-byte record are used, as the beat's time.
    const float seconds = LittleEndianFloat(bytes.data() + first + 8 * i);
    if (!std::isfinite(seconds)) {
      Error = File.string() + ": record " + std::to_string(i + 1) + ": time is not a finite number";
      Beats.clear();
      return false;
    }
    TRRData beat;
    beat.Rtime = static_cast<double>(seconds) * 1000.0;
    Beats.push_back(beat);
  }
  const fs::path bad_rr = ExcludedIntervalsFile(File);
  if (!bad_rr.empty()) {
    std::string text;
    // An existing list that cannot be read fails the whole load; otherwise excluded beats would
    // pass as good ones.
    if (!ReadWholeFile(bad_rr, text, Error)) {
      Beats.clear();
      return false;
    }
    ApplyExcludedIntervals(text, Beats);
  }
  return true;
}

bool ReadIntervalTextBeats(const fs::path& File, TRRList& Beats, std::string& Error) {
  Beats.clear();
  std::string bytes;
  if (!ReadWholeFile(File, bytes, Error)) {
    return false;
  }
  std::string_view text(bytes);
  // A UTF-8 byte order mark would otherwise make the first number unparsable.
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  double time = 0.0;  // summed in double so that long lists do not drift
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    // The last line may lack a newline; the limit keeps the removal within the remaining text.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') {
      continue;
    }
    double interval = 0.0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), interval);
    // The number must fill the whole line, so "800 ms" is refused. The finite check is needed
    // because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || ptr != line.data() + line.size() || !std::isfinite(interval) ||
        interval <= 0.0) {
      Error = File.string() + ":" + std::to_string(line_number) +
              ": not a positive RR interval in ms: \"" + std::string(line.substr(0, 40)) + "\"";
      Beats.clear();
      return false;
    }
    // Intervals lie between beats, so n of them need n + 1 entries: 800 and 810 give a default
    // first beat, then 800 and 1610. A file without intervals succeeds with an empty list.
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

// Any extension other than .bfd, or none, is read as interval text.
bool ReadHRVInputBeats(const fs::path& File, TRRList& Beats, std::string& Error) {
  if (Lower(File.extension().string()) == ".bfd") {
    return ReadRecordFileBeats(File, Beats, Error);
  }
  return ReadIntervalTextBeats(File, Beats, Error);
}

bool FindRecordFiles(const fs::path& Folder, std::vector<fs::path>& Files, std::string& Error) {
  Files.clear();
  std::error_code ec;
  fs::recursive_directory_iterator it(Folder, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    // A separate error code lets an entry whose type cannot be read be passed over without ending
    // the walk.
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && EndsWithNoCase(it->path().filename().string(), "rr.bfd")) {
      Files.push_back(it->path());
    }
  }
  if (ec) {
    Error = Folder.string() + ": cannot list the folder: " + ec.message();
    return false;
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(Files.begin(), Files.end());
  return true;
}

}  // namespace velmora
