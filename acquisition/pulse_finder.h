#pragma once

// Threshold R-wave detector (the "manual" one): a beat is found when the ECG
// has dropped by more than ECGThreshold within half a window; the R wave is the
// highest sample of the whole window, and nothing is found again until
// ECGSkipTime has passed since that R wave. Values in µV, times in ms.

#include <cstdint>
#include <vector>

namespace velmora {

struct TECGData {
  float V = 0;  // µV
  float T = 0;  // ms
};

class TPulseFinder {
 public:
  // Window of round(sampleRate × bufLength) samples (ties to even), at least one.
  TPulseFinder(float sampleRate, float bufLength);

  // Stores one sample (in time order); true when it completes the detection of
  // a beat, which PulseTime, PulseValue and ECGValue then describe.
  bool Put(float V, float T);

  // Back to searching with no previous beat; the ring's write counter runs on.
  void Reset();

  int WindowLength() const { return static_cast<int>(FBuf.size()); }
  bool IsFound() const { return FIsFound; }

  float PulseTime = 0;      // time of the last reported R wave, ms
  float PulseValue = 0;     // RR interval of the last reported beat, ms
  float ECGValue = -1;      // amplitude of the last reported R wave, µV; -1 after a silent sample
  bool CanRecord = false;   // result of the last Put
  float ECGThreshold = 50;  // required drop, µV
  float ECGSkipTime = 400;  // dead time after a beat, ms

 private:
  int32_t FCnt = 0;
  int32_t FHead = 0;
  int32_t FMiddle = 0;
  int32_t FLast = 0;
  std::vector<TECGData> FBuf;
  int32_t FHalf = 0;
  bool FIsFound = false;
  float FLastTime = -1;
};

}  // namespace velmora
