#pragma once

// Automatic beat detector: squares the short-term change of the ECG, follows
// the local maximum of that detection signal, takes a wave once the signal has
// fallen below half of its maximum and the maximum exceeds half of an adaptive
// threshold, places the R wave at the highest sample of the last 150 ms and
// refuses beats closer than Min_RR_Time to the previous one. Values in µV,
// times in ms.
//
// Recovery: the threshold learns only from waves that pass it, so one artefact far
// above every R wave (a cable tug) would keep it out of reach for good. When no beat
// has been accepted for RecoveryTime, longer than any heart beat, the threshold
// starts again from the largest wave refused in that stretch. Recordings with a beat
// at least every RecoveryTime are detected exactly as without it.

#include <vector>

namespace velmora {

struct TPulseFinderData2 {
  float V = 0;
  float T = 0;  // ms
};

// Diagnostic values a caller may pass to Put; the detector leaves them untouched.
struct TPulseFinderCalcInfo2 {
  float V_Diff = 0;
  float V_Diff_Filtered = 0;
  float V_Threshold = 0;
};
using PPulseFinderCalcInfo2 = TPulseFinderCalcInfo2*;

class TPulseFinder2 {
 public:
  explicit TPulseFinder2(float AFrequency);

  // One sample, in time order; true when it completes an accepted beat, which
  // RR_Value, R_Time and R_Value then describe.
  bool Put(float V, float T, PPulseFinderCalcInfo2 CalcInfo = nullptr);

  // Starts a falling phase with no previous beat; keeps the adapted Thr1,
  // Min_RR_Time, RR_Value and R_Value. Clears the recovery's stretch.
  void Reset();

  int DelayLength() const { return static_cast<int>(Buf.size()); }
  int RawLength() const { return static_cast<int>(BufRaw.size()); }

  float RR_Value = 0;       // previous accepted beat to the last candidate R wave, ms
  float Prev_R_Time = 0;    // last accepted beat, ms
  float Min_RR_Time = 300;  // shortest accepted interval, ms
  float R_Value = 0;        // amplitude of the last candidate R wave, µV
  float R_Time = -1;        // time of the last candidate R wave, ms
  bool SkipWhile_0 = true;  // falling phase
  TPulseFinderData2 LM;     // local extreme of the detection signal
  float Frequency = 0;      // Hz
  float Thr1 = 1;           // adaptive threshold of the detection signal

  static constexpr float RecoveryTime = 2000;  // ms without a beat before the threshold falls
  float RefusedMax = 0;   // largest wave refused as too small since one last passed
  float RecoveredAt = 0;  // time of the last recovery, ms; 0 after Reset

 private:
  void RestartThreshold(float T);

  std::vector<TPulseFinderData2> BufRaw;  // the last 150 ms of raw samples
  int BufRawPos = 0;
  std::vector<float> Buf;  // delay line of the raw values, 20 ms
  int BufPos = 0;
  static constexpr int BufThrSize = 4;
  float BufThr1[BufThrSize] = {};  // recent accepted maxima of the detection signal
  int BufThr1Pos = 0;
  int BufThr1Cnt = 0;
  float BufThr1Sum = 0;
};

}  // namespace velmora
