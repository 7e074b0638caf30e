/*
 * Reads RR intervals from text, either a bare list of numbers or a table with a header row, and
 * turns them into beats. The first line that is neither blank nor a "#" comment decides the
 * layout; the rows after it are collected as raw numbers, and only then is the unit settled and
 * each interval scaled to milliseconds and range checked. Beat times, when a column gives them,
 * stay in seconds and mark the end of each interval. Building the beats relies on that convention
 * and on a parse that succeeded, since it takes the first interval without looking whether there
 * is one.
 */
#include "interchange/rr_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "interchange/text_fields.h"

namespace velmora {

namespace {

constexpr double kMaxIntervalMs = 65535.0;  // the pulse sensor's 16-bit field
constexpr double kSecondsBelow = 10.0;      // a median interval under this is in seconds
constexpr double kMaxBeatTime = 1e7;        // s, about 16 weeks

// A field as it may be shown in a message: printable ASCII, at most 30 bytes.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 30)) {
    const auto u = static_cast<unsigned char>(c);
    out += u >= 0x20 && u < 0x7F ? c : '?';
  }
  return text.size() > 30 ? out + "..." : out;
}

bool HasLetter(std::string_view text) {
  // Bytes from 0x80 up count as letters, so a header written in Cyrillic UTF-8 is recognised as
  // one.
  return std::any_of(text.begin(), text.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
  });
}

// The fields of a table line; double quotes may enclose a field ("" is one quote).
std::vector<std::string> SplitFields(std::string_view line, char separator) {
  // Starting with one field makes n separators outside quotes give n + 1 fields: "a;;b" keeps its
  // empty middle one, and an empty line is one empty field. With '\0' as separator the line is
  // never split.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Both quotes of a pair are consumed here; otherwise the second would end the quoted part.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (separator != '\0' && c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (auto& field : fields) {
    // Blanks just inside quotes are trimmed as well.
    field = std::string(TrimBlanks(field));
  }
  return fields;
}

// True only when the whole trimmed text is one finite number. With decimalComma "0,85" reads as
// 0.85; without it parsing stops at the comma and the text is refused.
bool ParseNumber(std::string_view text, bool decimalComma, double& value) {
  std::string digits(TrimBlanks(text));
  if (decimalComma) {
    std::replace(digits.begin(), digits.end(), ',', '.');
  }
  // std::from_chars takes a leading minus but no plus.
  if (!digits.empty() && digits.front() == '+') {
    digits.erase(0, 1);
  }
  if (digits.empty()) {
    return false;
  }
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // std::from_chars accepts "inf" and "nan" too, which the last test refuses; the pointer test
  // refuses trailing text such as "812 ms".
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

TRRUnit UnitOfName(std::string_view name) {
  const std::string lower = LowerAscii(name);
  // Milliseconds are tried first because "msec" also ends in "sec".
  for (std::string_view ms : {"(ms)", "[ms]", "_ms", " ms", "msec"}) {
    if (lower.find(ms) != std::string::npos) {
      return TRRUnit::Milliseconds;
    }
  }
  // These short marks count only at the end of the name; " s" would otherwise match inside "rr
  // series".
  for (std::string_view s : {"(s)", "[s]", "_s", " s", "sec"}) {
    const auto at = lower.find(s);
    if (at != std::string::npos && at + s.size() == lower.size()) {
      return TRRUnit::Seconds;
    }
  }
  return TRRUnit::Auto;
}

bool LooksLikeIntervalColumn(std::string_view name) {
  const std::string lower = LowerAscii(name);
  if (lower.rfind("rr", 0) == 0 || lower.rfind("nn", 0) == 0 || lower.rfind("ibi", 0) == 0) {
    return true;
  }
  return lower.rfind("interval", 0) == 0 || lower.rfind("rri", 0) == 0;
}

bool LooksLikeTimeColumn(std::string_view name) {
  const std::string lower = LowerAscii(name);
  // "Время" / "время" in UTF-8, as a Russian spreadsheet names it.
  return lower == "t" || lower.rfind("time", 0) == 0 ||
         lower.rfind("\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC", 0) == 0 ||
         lower.rfind("\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC", 0) == 0;
}

// A header row separates its fields by tab, else ";", else ",".
char SeparatorOf(std::string_view header) {
  // The order matters when a name contains a comma: with a tab or ";" in the row, that comma stays
  // part of the name. '\0' means a single column.
  return header.find('\t') != std::string_view::npos  ? '\t'
         : header.find(';') != std::string_view::npos ? ';'
         : header.find(',') != std::string_view::npos ? ','
                                                      : '\0';
}

// The lines of a file (LF, CR LF or CR ends) without their surrounding blanks.
class TLines {
 public:
  explicit TLines(std::string_view bytes) : bytes_(bytes) {}
  // The line is a view into the bytes, which must outlive it. Blank lines are returned as well, so
  // a caller that counts calls gets the line number in the file.
  bool Next(std::string_view& line) {
    if (start_ >= bytes_.size()) {
      return false;
    }
    std::size_t end = bytes_.find_first_of("\r\n", start_);
    if (end == std::string_view::npos) {
      end = bytes_.size();
    }
    line = TrimBlanks(bytes_.substr(start_, end - start_));
    // CR LF is passed as one line end, or each would add an empty line and shift the numbers in
    // messages. At the end of the bytes this moves past them, and the next call stops.
    start_ =
        end + (end + 1 < bytes_.size() && bytes_[end] == '\r' && bytes_[end + 1] == '\n' ? 2 : 1);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t start_ = 0;
};

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

std::string ColumnList(const std::vector<std::string>& header) {
  std::string list;
  for (const auto& name : header) {
    list += (list.empty() ? "" : ", ") + std::string("\"") + Shown(name) + "\"";
  }
  return list;
}

bool Fail(TRRImportError& error, long line, std::string message) {
  error.Line = line;
  error.Message = std::move(message);
  return false;
}

}  // namespace

bool ParseRRImport(std::string_view bytes, const TRRImportOptions& options, TRRImport& result,
                   TRRImportError& error) {
  // Cleared first, so nothing of an earlier import remains. After a failure the result may be
  // partly filled.
  result = TRRImport{};
  error = TRRImportError{};
  bytes = WithoutByteOrderMark(bytes);
  std::vector<double> raw;
  std::vector<long> raw_lines;
  std::vector<double> times;
  bool header_seen = false;
  char separator = '\0';
  // A bare list has no separator to confuse with a decimal comma, so "812,5" is 812.5 there.
  bool decimal_comma = true;
  std::size_t rr_field = 0, time_field = 0, fields_needed = 1;
  bool has_time = false;
  double time_scale = 1.0;
  bool own_table = false;  // the program's own beat table
  long own_end_line = 0;   // its row without an interval: the last one
  std::vector<bool> excluded;
  TRRUnit unit = options.Unit;

  long line_number = 0;
  TLines lines(bytes);
  std::string_view line;
  while (lines.Next(line)) {
    ++line_number;
    // Blank and comment lines count towards the limit too.
    if (line_number > kMaxImportLines) {
      return Fail(error, line_number, "more than " + std::to_string(kMaxImportLines) + " lines");
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    // Only the first line with content can be a header. Without a letter it is already data and
    // goes on to the row code below.
    if (!header_seen) {
      header_seen = true;
      if (HasLetter(line)) {
        result.Table = true;
        separator = SeparatorOf(line);
        // In a comma separated table the comma cannot also be the decimal sign.
        decimal_comma = separator != ',';
        const std::vector<std::string> header = SplitFields(line, separator);
        bool found = false;
        for (std::size_t i = 0; i < header.size() && !found; ++i) {
          if (options.Column.empty() ? LooksLikeIntervalColumn(header[i])
                                     : LowerAscii(header[i]) == LowerAscii(options.Column)) {
            rr_field = i;
            found = true;
          }
        }
        if (!found) {
          return Fail(error, line_number,
                      (options.Column.empty() ? std::string("no column of RR intervals")
                                              : "no column \"" + Shown(options.Column) + "\"") +
                          " (columns: " + ColumnList(header) + ")");
        }
        // A guessed time column is optional, while one the caller named must exist. The interval
        // column is never taken for it.
        for (std::size_t i = 0; i < header.size() && !has_time; ++i) {
          if (i != rr_field && (options.TimeColumn.empty()
                                    ? LooksLikeTimeColumn(header[i])
                                    : LowerAscii(header[i]) == LowerAscii(options.TimeColumn))) {
            time_field = i;
            has_time = true;
          }
        }
        if (!has_time && !options.TimeColumn.empty()) {
          return Fail(error, line_number,
                      "no column \"" + Shown(options.TimeColumn) +
                          "\" (columns: " + ColumnList(header) + ")");
        }
        result.Column = header[rr_field];
        if (has_time) {
          result.TimeColumn = header[time_field];
          // A time column whose name does not say milliseconds is read as seconds; its values are
          // not used to guess.
          time_scale = UnitOfName(header[time_field]) == TRRUnit::Milliseconds ? 0.001 : 1.0;
        }
        // The caller's choice goes before the unit in the name, and the name before the guess from
        // the median further down.
        if (unit == TRRUnit::Auto) {
          unit = UnitOfName(header[rr_field]);
        }
        // A row may be longer than the header but must reach the farther of the two columns: for
        // columns 0 and 2 that is 3 fields.
        fields_needed = std::max(rr_field, has_time ? time_field : 0) + 1;
        own_table = options.Column.empty() && options.TimeColumn.empty() &&
                    header == std::vector<std::string>{"time_s", "rr_ms", "excluded", "suspicious"};
        if (own_table) {
          // Reaches the excluded flag at index 2; the suspicious flag after it is not read.
          fields_needed = 3;
        }
        continue;
      }
    }
    std::vector<std::string> fields =
        result.Table ? SplitFields(line, separator) : std::vector<std::string>{std::string(line)};
    if (fields.size() < fields_needed) {
      return Fail(error, line_number,
                  std::to_string(fields.size()) + " field(s) where the header has at least " +
                      std::to_string(fields_needed));
    }
    // An empty interval is an error only once another data row follows, so the message names the
    // earlier row.
    if (own_end_line != 0) {
      return Fail(error, own_end_line, "only the last row may leave its interval empty");
    }
    const bool open_end = own_table && fields[rr_field].empty();
    double value = 0.0;
    if (open_end) {
      own_end_line = line_number;
    } else if (!ParseNumber(fields[rr_field], decimal_comma, value)) {
      return Fail(error, line_number, "\"" + Shown(fields[rr_field]) + "\" is not a number");
    }
    if (own_table && !open_end) {
      if (fields[2] != "0" && fields[2] != "1") {
        return Fail(error, line_number, "excluded \"" + Shown(fields[2]) + "\" is neither 0 nor 1");
      }
      excluded.push_back(fields[2] == "1");
    }
    // Both vectors grow together: the range check comes after the loop, when the unit is known,
    // and needs the line of each interval.
    if (!open_end) {
      raw.push_back(value);
      raw_lines.push_back(line_number);
    }
    if (has_time) {
      double time = 0.0;
      if (!ParseNumber(fields[time_field], decimal_comma, time)) {
        return Fail(error, line_number,
                    "time \"" + Shown(fields[time_field]) + "\" is not a number");
      }
      time *= time_scale;
      if (!(time >= 0.0 && time <= kMaxBeatTime)) {
        return Fail(error, line_number,
                    "beat time " + Shown(fields[time_field]) + " is outside 0 .. 10^7 s");
      }
      // Equal times are refused too, as they would leave an interval of no length.
      if (!times.empty() && !(time > times.back())) {
        return Fail(error, line_number, "the beat time does not rise above the one before");
      }
      times.push_back(time);
    }
  }
  if (raw.empty()) {
    return Fail(error, 0, "no intervals in the file");
  }
  // The median keeps a few outliers from deciding: 0.7, 0.8, 0.9 gives 0.8, below 10 and so
  // seconds, while 790, 810, 830 gives 810 and milliseconds.
  if (unit == TRRUnit::Auto) {
    std::vector<double> sorted(raw);
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    unit = sorted[sorted.size() / 2] < kSecondsBelow ? TRRUnit::Seconds : TRRUnit::Milliseconds;
  }
  const double scale = unit == TRRUnit::Seconds ? 1000.0 : 1.0;
  result.Intervals.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const double ms = raw[i] * scale;
    // Checked after scaling, so one limit serves both units; zero is refused and 65535 passes.
    if (!(ms > 0.0 && ms <= kMaxIntervalMs)) {
      return Fail(error, raw_lines[i],
                  "interval " + Shown(std::to_string(ms)) + " ms is outside 0 .. 65535 ms" +
                      (unit == TRRUnit::Seconds ? " (the file was read in seconds)" : ""));
    }
    result.Intervals.push_back(ms);
  }
  if (own_table) {
    // Each interval begins at its row's beat; the import's times end the intervals.
    if (times.size() == result.Intervals.size()) {
      const double end = times.back() + result.Intervals.back() / 1000.0;
      // Beside a large time a tiny interval can vanish in rounding.
      if (!(end > times.back())) {
        return Fail(error, raw_lines.back(), "the last interval ends where it begins");
      }
      times.push_back(end);
    }
    times.erase(times.begin());
    result.Excluded = std::move(excluded);
  }
  result.BeatTimes = std::move(times);
  result.Unit = unit;
  return true;
}

std::vector<std::string> RRImportColumns(std::string_view bytes) {
  TLines lines(WithoutByteOrderMark(bytes));
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty() || line.front() == '#') {
      continue;
    }
    // Applies the parser's header rule, so these names can be offered as column choices; a bare
    // list gives none.
    return HasLetter(line) ? SplitFields(line, SeparatorOf(line)) : std::vector<std::string>{};
  }
  return {};
}

// Gives one beat more than there are intervals, the first at 0 ms. When times are present they set
// the spacing, and of the intervals only the first is used.
TRRList ImportedBeats(const TRRImport& import) {
  TRRList beats;
  if (!import.BeatTimes.empty()) {
    // Each listed time ends its interval, so the first interval starts one interval
    // before the first time; without that beat the first interval would be lost. The
    // recording starts at that beat: a table whose clock starts late would otherwise
    // store its times where 32-bit seconds no longer hold milliseconds.
    const double first = import.BeatTimes.front() * 1000.0 - import.Intervals.front();
    // An interval too small to tell apart from the beat time it ends adds no beat.
    const bool firstBeat = first < import.BeatTimes.front() * 1000.0;
    // Times 100.8 and 101.7 s with a first interval of 800 ms give an origin of 100000 ms and
    // beats at 0, 800 and 1700.
    const double origin = firstBeat ? first : import.BeatTimes.front() * 1000.0;
    if (firstBeat) {
      beats.push_back(TRRData{});
    }
    for (double time : import.BeatTimes) {
      TRRData beat;
      beat.Rtime = time * 1000.0 - origin;
      beats.push_back(beat);
    }
    // Beat i begins interval i once the first beat is there.
    for (std::size_t i = 0; firstBeat && i < import.Excluded.size() && i < beats.size(); ++i) {
      beats[i].IsBad = import.Excluded[i];
    }
    return beats;
  }
  // Without times the beats are the running sum: 800, 900 gives 0, 800, 1700.
  double time = 0.0;
  beats.push_back(TRRData{});
  for (double interval : import.Intervals) {
    time += interval;
    TRRData beat;
    beat.Rtime = time;
    beats.push_back(beat);
  }
  return beats;
}

std::string DescribeImportError(const TRRImportError& error) {
  return error.Line > 0 ? "line " + std::to_string(error.Line) + ": " + error.Message
                        : error.Message;
}

}  // namespace velmora
