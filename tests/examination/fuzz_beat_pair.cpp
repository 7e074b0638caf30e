// libFuzzer: "RRpair.dat" as every reader of a recording decodes it. The input is the
// pair file; it is also sealed to an "RR.bfd" of its own times so that the exact-time
// path is reached with any doubles. A decoded pair encodes to the same bytes; beats come
// out finite, strictly in time order and, when the pair does not vouch, unflagged.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/beat_pair_file.h"
#include "examination/recording_beats.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

void CheckBeats(const velmora::TRRList& beats) {
  for (std::size_t i = 0; i < beats.size(); ++i) {
    Check(std::isfinite(beats[i].Rtime));
    Check(i == 0 || beats[i].Rtime > beats[i - 1].Rtime);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string excluded = "1\r\n2\r\n";

  // As found beside an unrelated "RR.bfd": never vouches for its "badrr.dat".
  const std::string other = EncodeRecordFile("X", std::vector<TRecordPair>{{1, 0}, {2, 0}});
  std::string notice;
  TRRList beats = DecodeRecordingBeats({other, &excluded, &bytes}, nullptr, &notice);
  CheckBeats(beats);
  TBeatPair pair;
  const bool decoded = DecodeBeatPair(bytes, pair);
  // The fuzzer learns compared bytes, so it may forge the seal of that constant file.
  if (!decoded || pair.Beats != DigestOf(other)) {
    Check(!notice.empty());
    for (const TRRData& beat : beats) {
      Check(!beat.IsBad);
    }
  }
  if (!decoded) {
    return 0;
  }
  Check(EncodeBeatPair(pair) == bytes);
  // Sealed to records of its own times: those times are taken when they are exact.
  std::vector<TRecordPair> records;
  for (double time : pair.TimesMs) {
    const bool convertible = std::abs(time) < 1e15;
    records.push_back({convertible ? static_cast<float>(time / 1000.0) : NAN, 0});
  }
  const std::string recordFile = EncodeRecordFile("X", records);
  pair.Beats = DigestOf(recordFile);
  const std::string sealed = EncodeBeatPair(pair);
  std::size_t dropped = 0;
  beats = DecodeRecordingBeats({recordFile, &excluded, &sealed}, &dropped, &notice);
  CheckBeats(beats);
  Check(beats.size() + dropped == records.size());
  Check(notice.empty() == ExactTimesMatch(pair.TimesMs, records));
  return 0;
}
