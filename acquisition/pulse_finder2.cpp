#include "acquisition/pulse_finder2.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// round(seconds × frequency), ties to even, at least one sample.
int RingLength(double seconds, float frequency) {
  const double n = std::nearbyint(seconds * frequency);
  return n >= 1 && n <= 1e7 ? static_cast<int>(n) : 1;
}

}  // namespace

TPulseFinder2::TPulseFinder2(float AFrequency) : Frequency(AFrequency) {
  BufRaw.resize(RingLength(0.15, Frequency));
  Buf.resize(RingLength(0.02, Frequency));
  Reset();
}

void TPulseFinder2::Reset() {
  R_Time = -1;
  Prev_R_Time = 0;
  SkipWhile_0 = true;
  LM = {};
  BufRawPos = 0;
  BufPos = 0;
  BufThr1Pos = 0;
  BufThr1Cnt = 0;
  BufThr1Sum = 0;
  RefusedMax = 0;
  RecoveredAt = 0;
  std::fill(BufRaw.begin(), BufRaw.end(), TPulseFinderData2{});
  std::fill(Buf.begin(), Buf.end(), 0.0f);
  std::fill(std::begin(BufThr1), std::end(BufThr1), 0.0f);
}

bool TPulseFinder2::Put(float V, float T, PPulseFinderCalcInfo2 /*CalcInfo*/) {
  const int bufSize = static_cast<int>(Buf.size());
  Buf[BufPos] = V;
  BufPos = (BufPos + 1) % bufSize;
  const float old = Buf[BufPos];  // put BufSize - 1 samples ago

  BufRaw[BufRawPos] = {V, T};
  BufRawPos = (BufRawPos + 1) % static_cast<int>(BufRaw.size());

  const float diff = old - V;
  const float a = diff * diff;

  if (SkipWhile_0) {
    if (LM.V >= a) {
      LM = {a, T};
    } else {
      SkipWhile_0 = false;
    }
    return false;
  }

  if (a >= LM.V) {
    LM = {a, T};
  }
  if (!(a < 0.5 * static_cast<double>(LM.V))) {
    return false;
  }

  // The wave is over.
  const bool tooSmall = !(LM.V > 0.5 * static_cast<double>(Thr1));
  if (tooSmall) {
    RefusedMax = std::max(RefusedMax, LM.V);
    if (static_cast<double>(T) - std::max(Prev_R_Time, RecoveredAt) > RecoveryTime) {
      RestartThreshold(T);
    }
  }
  bool accepted = false;
  if (LM.V > 0.5 * static_cast<double>(Thr1)) {
    RefusedMax = 0;
    BufThr1[BufThr1Pos] = LM.V;
    BufThr1Pos = (BufThr1Pos + 1) % BufThrSize;
    // The entry at the advanced position is the oldest one, which leaves the sum;
    // from the fourth maximum on the sum holds three maxima but is divided by four.
    BufThr1Sum = static_cast<float>(static_cast<double>(BufThr1Sum) + LM.V - BufThr1[BufThr1Pos]);
    if (BufThr1Cnt < BufThrSize) {
      ++BufThr1Cnt;
    }
    Thr1 = static_cast<float>(static_cast<double>(BufThr1Sum) / BufThr1Cnt);

    R_Value = -1;
    R_Time = -1;
    for (const TPulseFinderData2& sample : BufRaw) {
      if (sample.V > R_Value) {
        R_Value = sample.V;
        R_Time = sample.T;
      }
    }
    RR_Value = static_cast<float>(static_cast<double>(R_Time) - Prev_R_Time);
    if (R_Time != -1 && RR_Value > Min_RR_Time) {
      Prev_R_Time = R_Time;
      accepted = true;
    }
  }
  SkipWhile_0 = true;
  return accepted;
}

void TPulseFinder2::RestartThreshold(float T) {
  // The ring forgets the artefact; the largest refused wave of the stretch stands in
  // for it, so that the waves of its size count again from this one on.
  std::fill(std::begin(BufThr1), std::end(BufThr1), 0.0f);
  BufThr1Pos = 0;
  BufThr1Cnt = 0;
  BufThr1Sum = 0;
  Thr1 = RefusedMax;
  RefusedMax = 0;
  RecoveredAt = T;
}

}  // namespace velmora
