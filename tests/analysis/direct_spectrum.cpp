/*
 * Turns the N samples of X into N / 2 power lines in P by summing every sample for every line, and
 * returns the number of lines; X is windowed in place, so the caller's samples are overwritten.
 */
#include "tests/analysis/direct_spectrum.h"

#include <cmath>
#include <numbers>

namespace velmora::testing {

int DirectSpectrum32(std::span<float> X, std::span<float> P) {
  const int n_samples = static_cast<int>(X.size());
  const int lines = n_samples / 2;
  // Returns before X is changed when there are no samples or P is too short.
  if (static_cast<int>(P.size()) < lines || n_samples == 0) {
    return 0;
  }
  const float w = static_cast<float>(2.0 * std::numbers::pi / n_samples);
  for (int n = 0; n < n_samples; ++n) {
    const float angle = w * static_cast<float>(n);
    X[n] = X[n] * 1.633f * (0.5f - 0.5f * std::cos(angle));
  }
  const float n_squared = static_cast<float>(n_samples) * static_cast<float>(n_samples);
  for (int k = 0; k < lines; ++k) {
    const float theta = static_cast<float>(k) * w;
    float re = 0.0f;
    float im = 0.0f;
    for (int n = 0; n < n_samples; ++n) {
      const float angle = static_cast<float>(n) * theta;
      re += X[n] * std::cos(angle);
      im -= X[n] * std::sin(angle);
    }
    P[k] = (re * re + im * im) * 2.0f / n_squared;
  }
  // One sample gives no lines, and P may then be empty.
  if (lines > 0) {
    P[0] /= 2.0f;
  }
  return lines;
}

}  // namespace velmora::testing
