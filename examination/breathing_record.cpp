/*
 * Converts a breathing record between its text form and TBreathingRecord, and moves that text to
 * and from disk. Loading reads the whole file and hands it to ParseBreathingRecord, which checks
 * the header, then each line's fields, ranges and order. Saving runs the other way, from
 * FormatBreathingRecord into an atomic write. The parser builds its result aside and hands it over
 * only when every line has passed, so a failed read leaves the caller's record as it was.
 */
#include "examination/breathing_record.h"

#include <charconv>
#include <cmath>

#include "platform/whole_file.h"

namespace velmora {

namespace {

constexpr std::string_view kHeader = "velmora-breathing=1";
constexpr std::size_t kMaxFileBytes = 1 << 20;  // thousands of changes; more is no record

// Splits at commas and takes a field only if from_chars consumes all of it, so "6 " or "6x" fails,
// as does the empty field in "1,,2" or after a last comma. On failure numbers may hold the fields
// read before the bad one. from_chars accepts "nan" and "inf"; the finite test is needed because a
// NaN time would pass a check such as Time < 0.0.
bool ParseNumbers(std::string_view text, std::vector<double>& numbers) {
  numbers.clear();
  while (true) {
    const auto comma = text.find(',');
    const std::string_view field = text.substr(0, comma);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() ||
        !std::isfinite(value))
      return false;
    numbers.push_back(value);
    if (comma == std::string_view::npos)
      return true;
    text.remove_prefix(comma + 1);
  }
}

bool ValidRate(double rate) {
  return rate >= 1.0 && rate <= 30.0;
}
// Both ends are excluded, so inhaling and exhaling each keep some part of the breath.
bool ValidShare(double share) {
  return share > 0.0 && share < 1.0;
}

// to_chars without a precision gives the shortest text that from_chars reads back to the same
// double, so saving and loading does not change a value. It ignores the locale, so the decimal
// sign cannot turn into the field separator.
std::string Number(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

bool ParseBreathingRecord(std::string_view text, TBreathingRecord& record, std::string& error) {
  TBreathingRecord parsed;
  std::vector<double> numbers;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // The line is cut off before it is looked at, so each continue below moves on to the next one.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    const auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    };
    if (lineNumber == 1) {
      if (line != kHeader)
        return fail("not a breathing record (\"" + std::string(kHeader) + "\" expected)");
      continue;
    }
    if (line.empty())
      continue;
    // Checked before the key is known, so even a line of an unknown key needs its "=".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
      return fail("no \"=\"");
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "pacer") {
      if (!ParseNumbers(value, numbers) || numbers.size() != 3)
        return fail("pacer needs TIME,RATE,INHALE_SHARE");
      const TPacerChange change{numbers[0], numbers[1], numbers[2]};
      if (change.Time < 0.0 || !ValidRate(change.Rate) || !ValidShare(change.InhaleShare))
        return fail("pacer value out of range");
      // Equal times pass; only a step back in time is refused.
      if (!parsed.Pacer.empty() && change.Time < parsed.Pacer.back().Time)
        return fail("pacer changes out of order");
      parsed.Pacer.push_back(change);
    } else if (key == "step") {
      if (!ParseNumbers(value, numbers) || numbers.size() != 4)
        return fail("step needs START,END,RATE,INHALE_SHARE");
      const TBreathingStep step{numbers[0], numbers[1], numbers[2], numbers[3]};
      if (step.Start < 0.0 || step.End <= step.Start || !ValidRate(step.Rate) ||
          !ValidShare(step.InhaleShare))
        return fail("step value out of range");
      // Steps may touch: after one that ends at 120, a start at 120 is accepted and 119.5 is
      // refused.
      if (!parsed.Steps.empty() && step.Start < parsed.Steps.back().End)
        return fail("steps overlap or are out of order");
      parsed.Steps.push_back(step);
    } else if (key == "chosen") {
      if (!ParseNumbers(value, numbers) || numbers.size() != 1 || !ValidRate(numbers[0]))
        return fail("chosen needs a rate");
      // A later "chosen" line replaces an earlier one.
      parsed.ChosenRate = numbers[0];
    }
  }
  // Only a text without a single character gets here with no line counted; a lone newline already
  // fails as a wrong header.
  if (lineNumber == 0) {
    error = "empty file";
    return false;
  }
  record = std::move(parsed);
  return true;
}

// Writes the values as they are, without the range and order checks of ParseBreathingRecord, so
// the record has to meet them already if it is to be read back.
std::string FormatBreathingRecord(const TBreathingRecord& record) {
  std::string text(kHeader);
  text += '\n';
  for (const TPacerChange& change : record.Pacer)
    text += "pacer=" + Number(change.Time) + ',' + Number(change.Rate) + ',' +
            Number(change.InhaleShare) + '\n';
  for (const TBreathingStep& step : record.Steps)
    text += "step=" + Number(step.Start) + ',' + Number(step.End) + ',' + Number(step.Rate) + ',' +
            Number(step.InhaleShare) + '\n';
  if (record.ChosenRate)
    text += "chosen=" + Number(*record.ChosenRate) + '\n';
  return text;
}

bool LoadBreathingRecord(const std::filesystem::path& file, TBreathingRecord& record,
                         std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes, error, kMaxFileBytes))
    return false;
  if (!ParseBreathingRecord(bytes, record, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool SaveBreathingRecord(const std::filesystem::path& file, const TBreathingRecord& record,
                         std::string& error) {
  return WriteFileAtomically(file, FormatBreathingRecord(record), error);
}

}  // namespace velmora
