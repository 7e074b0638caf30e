/*
 * Loads a recording's beats for the tools: the record file is read whole and decoded together with
 * an optional exclusions file, and only an unreadable record file or a header without its NUL
 * fails the load.
 */
#include "tools/common/recording_input.h"

#include <system_error>

#include "acquisition/record_codec.h"
#include "acquisition/recording_beats.h"
#include "acquisition/whole_file.h"

namespace velmora::tools {

bool LoadToolBeats(const std::filesystem::path& recordFile,
                   const std::filesystem::path& excludedFile, TRRList& beats,
                   std::vector<std::string>& notices, std::string& error) {
  // Emptied before the first return, so a failed load leaves no beats or notices from an earlier
  // call.
  beats.clear();
  notices.clear();
  std::string records;
  if (!ReadWholeFile(recordFile, records, error, kMaxRecordFileBytes)) {
    return false;
  }
  const std::size_t header_end = records.find('\0');
  if (header_end == std::string::npos) {
    error = recordFile.string() + ": not a record file (no NUL byte ends the header)";
    return false;
  }
  // The 1 is the NUL itself: with it at index 10 of 31 bytes, 20 bytes are records.
  if (const std::size_t part = (records.size() - header_end - 1) % kRecordSize; part > 0) {
    notices.push_back(recordFile.string() + ": a part record at the end left out (" +
                      std::to_string(part) + " bytes)");
  }
  std::string excluded;
  std::error_code ec;
  // With `ec` a failed lookup doesn't throw; it counts as no exclusions, without a notice.
  if (!excludedFile.empty() && std::filesystem::exists(excludedFile, ec)) {
    std::string why;
    if (!ReadWholeFile(excludedFile, excluded, why, kMaxExcludedIntervalsBytes)) {
      notices.push_back(why + "; nothing excluded");
      excluded.clear();
    }
  }
  std::size_t dropped = 0;
  beats = DecodeRecordingBeats(records, excluded, &dropped);
  if (dropped > 0) {
    notices.push_back(recordFile.string() + ": " + std::to_string(dropped) + " " +
                      kLeftOutBeatsText);
  }
  return true;
}

}  // namespace velmora::tools
