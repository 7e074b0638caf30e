#include "acquisition/pulse_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

TPulseFinder::TPulseFinder(float sampleRate, float bufLength) {
  const double n = std::nearbyint(static_cast<double>(sampleRate) * bufLength);
  // A window below one sample (or no number at all) would leave nothing to compare.
  const int32_t length = n >= 1 && n <= 1e6 ? static_cast<int32_t>(n) : 1;
  FBuf.assign(length, TECGData{});
  FHalf = length / 2;
  Reset();
}

void TPulseFinder::Reset() {
  PulseTime = 0;
  PulseValue = 0;
  ECGValue = -1;
  FCnt = 0;
  FHead = 0;
  FIsFound = false;
  FLastTime = -1;
  std::fill(FBuf.begin(), FBuf.end(), TECGData{});
}

bool TPulseFinder::Put(float V, float T) {
  const int32_t n = static_cast<int32_t>(FBuf.size());
  // Until the ring has filled once every sample lands in slot 0; FCnt only
  // needs to tell that moment, so it stops counting rather than overflow.
  if (FCnt < std::numeric_limits<int32_t>::max()) {
    ++FCnt;
  }
  FHead = FCnt < n ? 0 : FLast;
  FLast = (FLast + 1) % n;
  FMiddle = (FHead + FHalf) % n;
  FBuf[FHead] = {V, T};

  ECGValue = -1;
  const double drop = static_cast<double>(FBuf[FMiddle].V) - FBuf[FHead].V;

  bool result = false;
  if (FIsFound) {
    // The dead time runs from the reported R wave; the sample that ends it is not examined.
    if (static_cast<double>(T) - PulseTime > ECGSkipTime) {
      FIsFound = false;
    }
  } else if (drop > ECGThreshold) {
    int32_t m = 0;
    for (int32_t i = 1; i < n; ++i) {
      if (FBuf[i].V > FBuf[m].V) {
        m = i;
      }
    }
    FIsFound = true;
    if (FLastTime != -1) {
      ECGValue = FBuf[m].V;
      PulseTime = FBuf[m].T;
      PulseValue = static_cast<float>(static_cast<double>(PulseTime) - FLastTime);
      result = true;
    }
    // The first detection after Reset only sets the reference for the next interval.
    FLastTime = PulseTime;
  }
  CanRecord = result;
  return result;
}

}  // namespace velmora
