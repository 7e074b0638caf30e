#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// One detected beat of a recording. The interval of a beat runs from it to the next beat.
// Beat times are held in 64 bits: a 32-bit float in ms loses whole milliseconds after
// 2^24 ms (4.66 hours). Files keep their 32-bit fields.
struct TRRData {
  double Rtime = 0.0;     // time of the R wave from the start of the recording, ms
  bool IsBad = false;     // the interval starting here is excluded from analysis
  bool IsYellow = false;  // the interval starting here is only highlighted as suspicious
  std::int32_t XPos = 0;  // chart column of the beat marker; the analysis ignores it
};

// The beats of one recording in ascending time order.
using TRRList = std::vector<TRRData>;

}  // namespace velmora
