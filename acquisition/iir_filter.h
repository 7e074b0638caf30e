#pragma once

// Per-sample IIR filtering of a designed Butterworth cascade. The coefficients
// (butterworth.h), the history of each section and the step that advances it
// are kept apart; IirFilter only binds them together.

#include "acquisition/butterworth.h"

#include <array>

namespace velmora {

// History of one section in direct form I: its last two inputs and outputs.
struct BiquadHistory {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One step of a section's difference equation; the newest input is added last
// so the chain of dependent operations from section to section stays short.
inline double FilterSample(const Biquad& c, BiquadHistory& h, double x) {
  const double y = (c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2) + c.b0 * x;
  h.x2 = h.x1;
  h.x1 = x;
  h.y2 = h.y1;
  h.y1 = y;
  return y;
}

class IirFilter {
 public:
  // Without a design the filter passes its input through unchanged.
  IirFilter() = default;

  // Replaces the coefficients and clears the history; false (and nothing
  // changed) when the settings cannot be designed.
  bool Design(const ButterworthSettings& settings);

  // Takes one input sample, returns one output sample and advances the history.
  double Filter(double x) {
    for (int i = 0; i < cascade_.count; ++i) {
      x = FilterSample(cascade_.sections[i], history_[i], x);
    }
    return x;
  }

  // Clears the history: the next output depends on the next input only.
  void Reset() { history_ = {}; }

  const SectionCascade& Coefficients() const { return cascade_; }
  const ButterworthSettings& Settings() const { return settings_; }

 private:
  ButterworthSettings settings_;
  SectionCascade cascade_;
  std::array<BiquadHistory, kMaxSections> history_{};
};

}  // namespace velmora
