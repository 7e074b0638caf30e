/*
 * Converts between a recording's files and its beat list, in which times are in milliseconds and
 * excluded beats carry IsBad. Loading flags beats by their 1-based position in the record file and
 * then drops those out of time order, so a position in memory can differ from the one in the file.
 * Saving derives both files from the list in memory, which numbers the exclusions to match the
 * records written with them.
 */
#include "acquisition/recording_beats.h"

#include <algorithm>
#include <cmath>

#include "acquisition/whole_file.h"

namespace velmora {

std::vector<std::size_t> ParseExcludedIntervals(std::string_view text) {
  std::vector<std::size_t> positions;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    // Only one line-break character is removed, so "\r\n" leaves an empty line that the check
    // below skips. The min keeps a last line without a break within range.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Digits only, no leading zero, short enough never to overflow.
    if (line.empty() || line.size() > 18 || line.front() == '0' ||
        !std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    std::size_t position = 0;
    for (char c : line) {
      position = position * 10 + static_cast<std::size_t>(c - '0');
    }
    positions.push_back(position);
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

void ApplyExcludedIntervals(std::string_view text, TRRList& beats) {
  for (std::size_t position : ParseExcludedIntervals(text)) {
    if (position > beats.size()) {
      // Positions come sorted, so the later ones lie past the end too. With 3 beats, positions 2
      // and 5 flag the second beat and stop at 5.
      break;
    }
    // The parser refuses a leading zero, so position is at least 1 and the subtraction cannot
    // wrap.
    beats[position - 1].IsBad = true;
  }
}

std::string FormatExcludedIntervals(const TRRList& beats) {
  std::string text;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    if (beats[i].IsBad) {
      text += std::to_string(i + 1);
      text += "\r\n";
    }
  }
  return text;
}

TRRList BeatsFromRecords(std::span<const TRecordPair> records) {
  TRRList beats(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // In double: a 32-bit product would lose whole milliseconds past 4.66 hours.
    beats[i].Rtime = static_cast<double>(records[i].Time) * 1000.0;
  }
  return beats;
}

std::size_t DropDisorderedBeats(TRRList& beats) {
  const std::size_t before = beats.size();
  double last = -INFINITY;
  std::erase_if(beats, [&last](const TRRData& beat) {
    const double time = static_cast<double>(beat.Rtime);
    // The finite test is needed because NaN compares false and would be kept. last moves only on
    // kept beats: times 800, 1600, 1500, 1600, 2400 keep 800, 1600, 2400 and count 2 dropped.
    if (!std::isfinite(time) || time <= last) {
      return true;
    }
    last = time;
    return false;
  });
  return before - beats.size();
}

TRRList DecodeRecordingBeats(std::string_view recordFile, std::string_view excludedText,
                             std::size_t* dropped) {
  TRRList beats = BeatsFromRecords(DecodeRecordFile(recordFile));
  // Flags first: the positions name the beats as the file holds them.
  ApplyExcludedIntervals(excludedText, beats);
  const std::size_t count = DropDisorderedBeats(beats);
  if (dropped != nullptr) {
    *dropped = count;
  }
  return beats;
}

std::vector<TRecordPair> EditedBeatRecords(const TRRList& beats) {
  std::vector<TRecordPair> records(beats.size());
  for (std::size_t i = 0; i < beats.size(); ++i) {
    records[i].Time = static_cast<float>(beats[i].Rtime / 1000.0);
    // A record holds the interval to the next beat, not from the previous one. Beats at 1000, 1800
    // and 2650 ms give the values 800, 850 and 0, since the last has no successor.
    records[i].Value =
        i + 1 < beats.size() ? static_cast<float>(beats[i + 1].Rtime - beats[i].Rtime) : 0.0f;
  }
  return records;
}

bool LoadRecordingBeats(const std::string& prefix, TRRList& beats, std::string& error,
                        std::size_t* dropped) {
  beats.clear();
  if (dropped != nullptr) {
    *dropped = 0;
  }
  std::error_code ec;
  const std::filesystem::path rr = prefix + kRRRecordName;
  if (!std::filesystem::exists(rr, ec)) {
    // A missing record file is a recording without beats, not an error; SaveRecordingBeats removes
    // the file for an empty list.
    return true;
  }
  std::string records;
  if (!ReadWholeFile(rr, records, error)) {
    return false;
  }
  const std::filesystem::path bad = prefix + kExcludedIntervalsName;
  std::string excluded;
  const bool excludedRead = !std::filesystem::exists(bad, ec) ||
                            ReadWholeFile(bad, excluded, error, kMaxExcludedIntervalsBytes);
  // A "badrr.dat" that could not be read leaves `excluded` empty: every beat, none excluded.
  beats = DecodeRecordingBeats(records, excluded, dropped);
  // A false result from here still leaves the decoded beats in the list.
  return excludedRead;
}

bool SaveRecordingBeats(const std::string& prefix, const TRRList& beats,
                        std::string_view ownerNameAnsi, std::string& error) {
  const std::filesystem::path rr = prefix + kRRRecordName;
  const std::filesystem::path bad = prefix + kExcludedIntervalsName;
  const std::string excluded = FormatExcludedIntervals(beats);
  TAtomicFile rr_file;
  TAtomicFile bad_file;
  if (!beats.empty()) {
    const std::vector<TRecordPair> records = EditedBeatRecords(beats);
    // Both new files are written in full before the first commit or removal, so a failed write
    // returns before either step.
    if (!rr_file.Open(rr, error) ||
        !rr_file.Write(EncodeRecordFile(ownerNameAnsi, records), error)) {
      return false;
    }
  }
  if (!excluded.empty() && (!bad_file.Open(bad, error) || !bad_file.Write(excluded, error))) {
    return false;
  }
  // When no beat is flagged, an old exclusion file has to go, or the next load would apply its
  // positions to the new records.
  if (excluded.empty() ? !RemoveFileIfPresent(bad, error) : !bad_file.Commit(error)) {
    return false;
  }
  return beats.empty() ? RemoveFileIfPresent(rr, error) : rr_file.Commit(error);
}

}  // namespace velmora
