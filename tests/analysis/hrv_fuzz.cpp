// Arbitrary beat lists and "badrr.dat" texts: the analysis must stay total (no crash,
// no undefined behaviour) and produce either the error line or a list ending in TP or IC.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "analysis/hrv_indices.h"
#include "examination/hrv_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::TRRList beats;
  std::size_t pos = 0;
  // Five bytes per beat: the time as a float and a flag byte.
  for (; pos + 5 <= size && data[pos + 4] != 0xFF; pos += 5) {
    velmora::TRRData beat;
    float time;
    std::memcpy(&time, data + pos, 4);
    beat.Rtime = time;
    beat.IsBad = (data[pos + 4] & 1) != 0;
    beats.push_back(beat);
  }
  // The rest is read as a "badrr.dat" text for the same beats.
  const std::string_view rest(reinterpret_cast<const char*>(data) + pos, size - pos);
  velmora::ApplyExcludedIntervals(rest, beats);
  std::string result;
  velmora::CalcHRVIndices(beats, result);
  if (result != velmora::kHRVSmallSampleError && !result.ends_with("\r\n")) {
    std::abort();
  }
  return 0;
}
