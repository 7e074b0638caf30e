#pragma once

// The page of the pulse-sensor rhythmogram: a fixed number of bars, one per beat. `RR_Num`
// is the bar the next beat fills; a page whose time axis ends at M holds round(M − 1) + 1
// bars, and it is full when RR_Num passes M, that is at beat M + 1, which is not shown.

#include <cmath>

namespace velmora {

class TMiniRhythmPage {
 public:
  // ClearGraph: an empty page for the axis 0 .. axisMax.
  void Reset(double axisMax) {
    AxisMax = axisMax;
    RR_Num = 0;
  }
  int BarCount() const { return static_cast<int>(std::lround(AxisMax - 1)) + 1; }
  // One beat: the bar it fills, or -1 when it falls beyond the page.
  int Add() {
    const int bar = RR_Num >= 0 && RR_Num < AxisMax ? RR_Num : -1;
    ++RR_Num;
    return bar;
  }
  bool Full() const { return RR_Num > AxisMax; }

  int RR_Num = 0;
  double AxisMax = 300;
};

// A page of the rhythmogram holds 300 beats.
inline constexpr double kMiniPageBeats = 300;

}  // namespace velmora
