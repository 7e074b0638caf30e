// libFuzzer: a recording's beat file and excluded-interval file as every reader of a
// recording decodes them. The input is split at its first 0xFF byte: before it
// "badrr.dat", after it "RR.bfd". Positions come out 1-based, ascending and once each;
// the beats strictly in time order, finite, and flagged exactly where the saved
// "badrr.dat" says.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "examination/recording_beats.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\xff');
  const std::string_view excluded = bytes.substr(0, split);
  const std::string_view records =
      split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

  const std::vector<std::size_t> positions = ParseExcludedIntervals(excluded);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Check(positions[i] >= 1);
    Check(i == 0 || positions[i] > positions[i - 1]);
  }

  std::size_t dropped = 0;
  const TRRList beats = DecodeRecordingBeats(records, excluded, &dropped);
  Check(beats.size() + dropped == DecodeRecordFile(records).size());
  std::vector<std::size_t> flagged;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    Check(std::isfinite(static_cast<double>(beats[i].Rtime)));
    Check(i == 0 || beats[i].Rtime > beats[i - 1].Rtime);
    if (beats[i].IsBad) {
      flagged.push_back(i + 1);
    }
  }
  // What a save writes reads back as the same flags.
  Check(ParseExcludedIntervals(FormatExcludedIntervals(beats)) == flagged);
  return 0;
}
