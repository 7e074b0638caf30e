/*
 * Measures how the fluctuation of a series grows with box size (detrended fluctuation analysis).
 * DfaCurve sums the deviations from the mean into a profile and takes the root-mean-square
 * distance from a line fitted in each box; DfaAlpha returns the slope of that curve on log-log
 * axes.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/standard_parts.h"

namespace velmora::standard {

TDfaCurve DfaCurve(std::span<const double> series, int min_box, int max_box) {
  TDfaCurve curve;
  const std::size_t n = series.size();
  // Boxes need three points: a line passes exactly through any two and would leave no residual.
  if (n == 0 || min_box < 3) {
    return curve;
  }
  double mean = 0.0;
  for (double v : series) {
    mean += v;
  }
  mean /= static_cast<double>(n);
  std::vector<double> profile(n);
  double running = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    running += series[i] - mean;
    profile[i] = running;
  }
  for (int size = min_box; size <= max_box && static_cast<std::size_t>(size) <= n; ++size) {
    const std::size_t boxes = n / static_cast<std::size_t>(size);
    // Positions 0..size-1 centred, so the line's slope and level separate.
    const double centre = (size - 1) / 2.0;
    double sxx = 0.0;
    for (int k = 0; k < size; ++k) {
      sxx += (k - centre) * (k - centre);
    }
    double residual = 0.0;
    for (std::size_t b = 0; b < boxes; ++b) {
      // One pass of sums, taken from the box's first value: the profile wanders far over
      // a day, and sums of squares of its raw values would cancel away the residual.
      const double* y = profile.data() + b * size;
      const double base = y[0];
      double sy = 0.0, sky = 0.0, syy = 0.0;
      for (int k = 0; k < size; ++k) {
        const double v = y[k] - base;
        sy += v;
        sky += k * v;
        syy += v * v;
      }
      const double sxy = sky - centre * sy;
      // Squares left after removing level and slope. For 0, 1, 2, 3: syy = 14, sy = 6, sxy = 14 -
      // 1.5 * 6 = 5 and sxx = 5, so 14 - 9 - 5 = 0. Rounding can push this below zero, hence the
      // clamp.
      residual += std::max(0.0, syy - sy * sy / size - sxy * sxy / sxx);
    }
    curve.BoxSize.push_back(size);
    curve.Fluctuation.push_back(std::sqrt(residual / static_cast<double>(boxes * size)));
  }
  return curve;
}

std::optional<double> DfaAlpha(const TDfaCurve& curve, int from, int to) {
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  int count = 0;
  for (std::size_t i = 0; i < curve.BoxSize.size(); ++i) {
    // A fluctuation of zero has no logarithm, so a box size with a perfect fit is left out.
    if (curve.BoxSize[i] < from || curve.BoxSize[i] > to || !(curve.Fluctuation[i] > 0.0)) {
      continue;
    }
    const double x = std::log10(static_cast<double>(curve.BoxSize[i]));
    const double y = std::log10(curve.Fluctuation[i]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++count;
  }
  if (count < 2) {
    return std::nullopt;
  }
  const double denominator = count * sxx - sx * sx;
  return (count * sxy - sx * sy) / denominator;
}

}  // namespace velmora::standard
