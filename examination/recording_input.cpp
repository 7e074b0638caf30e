/*
 * Turns a record file and its two optional companions into a beat list. LoadToolBeats reads each
 * file whole under a size cap, passes the raw bytes to DecodeRecordingBeats and gathers what was
 * left out as notices. Only the record file can make the load fail. TooFewBeats is a separate
 * check for the caller, since a list too short to use still loads with true.
 */
#include "examination/recording_input.h"

#include <string_view>
#include <system_error>

#include "acquisition/beat_pair_file.h"
#include "acquisition/record_codec.h"
#include "examination/recording_beats.h"
#include "platform/whole_file.h"

namespace velmora::tools {

namespace {

// An optional file's bytes; a file named and present that cannot be read is a notice.
bool ReadOptional(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                  std::vector<std::string>& notices, std::string_view consequence) {
  std::error_code ec;
  // A lookup that fails sets `ec` instead of throwing and counts as an absent file, without a
  // notice.
  if (file.empty() || !std::filesystem::exists(file, ec)) {
    return false;
  }
  std::string why;
  if (!ReadWholeFile(file, bytes, why, maxBytes)) {
    notices.push_back(why + "; " + std::string(consequence));
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace

bool LoadToolBeats(const TBeatFiles& files, TRRList& beats, std::vector<std::string>& notices,
                   std::string& error) {
  // Emptied before the first read, so a false return leaves no beats of an earlier call.
  beats.clear();
  notices.clear();
  std::string records;
  if (!ReadWholeFile(files.Records, records, error, kMaxRecordFileBytes)) {
    return false;
  }
  const std::size_t header_end = records.find('\0');
  if (header_end == std::string::npos) {
    error = files.Records.string() + ": not a record file (no NUL byte ends the header)";
    return false;
  }
  // The body starts after the first NUL. A body of two whole records and one more byte gives part
  // = 1.
  if (const std::size_t part = (records.size() - header_end - 1) % kRecordSize; part > 0) {
    notices.push_back(files.Records.string() + ": a part record at the end left out (" +
                      std::to_string(part) + " bytes)");
  }
  std::string excluded;
  const bool haveExcluded = ReadOptional(files.Excluded, kMaxExcludedIntervalsBytes, excluded,
                                         notices, "nothing excluded");
  std::string pair;
  std::error_code ec;
  // An unreadable pair file cannot vouch for "badrr.dat": passed on empty, it is damaged.
  const bool havePair = !files.Pair.empty() && std::filesystem::exists(files.Pair, ec);
  if (havePair) {
    std::string why;
    if (!ReadWholeFile(files.Pair, pair, why, kMaxBeatPairBytes)) {
      pair.clear();
    }
  }
  std::size_t dropped = 0;
  std::string notice;
  // Null means the decoder gets no such file. An unreadable excluded file goes in as null, an
  // unreadable pair file as an empty string.
  beats = DecodeRecordingBeats(
      {records, haveExcluded ? &excluded : nullptr, havePair ? &pair : nullptr}, &dropped, &notice);
  if (!notice.empty()) {
    notices.push_back(files.Records.string() + ": " + notice);
  }
  if (dropped > 0) {
    notices.push_back(files.Records.string() + ": " + std::to_string(dropped) + " " +
                      kLeftOutBeatsText);
  }
  return true;
}

std::string TooFewBeats(const std::filesystem::path& records, const TRRList& beats) {
  if (beats.size() >= 2) {
    return {};
  }
  return records.string() + ": no interval to analyse (" + std::to_string(beats.size()) + " beats)";
}

}  // namespace velmora::tools
