/*
 * Works out a page turn for the ECG chart: the next page's start and, when asked, a new amplitude.
 */
#include "sessions/ecg_sweep.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::optional<double> AutoScaleAmplitude(float minV, float maxV, double axisMax) {
  const double a = std::max(std::fabs(minV), std::fabs(maxV));
  if (!(a > 0)) {
    return std::nullopt;
  }
  // With axisMax 800 the axis stays for a from 240 to 560; 600 gives 1200.
  if (a < 0.3 * axisMax || a > 0.7 * axisMax) {
    return 2 * a;
  }
  return std::nullopt;
}

TEcgSweep::TTurn TEcgSweep::Turn(double pageMaxDays, bool autoScale, double axisMax) {
  TTurn turn;
  if (autoScale) {
    turn.NewAmplitude = AutoScaleAmplitude(MinV, MaxV, axisMax);
  }
  MinV = kTurnMin;
  MaxV = kTurnMax;
  turn.NewMinDays = pageMaxDays;
  return turn;
}

}  // namespace velmora
