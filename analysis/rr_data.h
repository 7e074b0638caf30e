#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// One detected beat of a recording. The interval of a beat runs from it to the next beat.
struct TRRData {
  float Rtime = 0.0f;     // time of the R wave from the start of the recording, ms
  bool IsBad = false;     // the interval starting here is excluded from analysis
  bool IsYellow = false;  // the interval starting here is only highlighted as suspicious
  std::int32_t XPos = 0;  // chart column of the beat marker; the analysis ignores it
};

// The beats of one recording in ascending time order.
using TRRList = std::vector<TRRData>;

}  // namespace velmora
