#pragma once

// The ECG chart's page sweep: the time axis shows one window of Sinterval; when a
// sample passes its right end the page turns (the new page starts where the old one
// ended) and, with the automatic scale, the amplitude axis follows the page's extremes.

#include <optional>

namespace velmora {

// The automatic amplitude rule at a page turn: with A the larger of |minV| and |maxV|,
// an axis of +-axisMax becomes +-2A when A < 0.3 axisMax or A > 0.7 axisMax. Nothing
// when the axis stays (and for A = 0, which would collapse the axis). The result is
// the new axis maximum (the minimum is its negative).
std::optional<double> AutoScaleAmplitude(float minV, float maxV, double axisMax);

class TEcgSweep {
 public:
  // The page's extremes start at 0 when the device opens, at -50 / +50 after each turn.
  static constexpr float kTurnMin = -50;
  static constexpr float kTurnMax = 50;

  void ResetExtremes() { MinV = MaxV = 0; }
  void Track(float value) {
    if (value < MinV) {
      MinV = value;
    }
    if (value > MaxV) {
      MaxV = value;
    }
  }

  struct TTurn {
    double NewMinDays = 0;               // the new page: NewMinDays .. + width
    std::optional<double> NewAmplitude;  // new axis maximum when rescaled
  };
  // The turn at a page whose time axis ends at pageMaxDays: the amplitude rule (when
  // autoScale) on the extremes tracked so far, then the extremes restart at +-50.
  TTurn Turn(double pageMaxDays, bool autoScale, double axisMax);

  float MinV = 0;
  float MaxV = 0;
};

}  // namespace velmora
