#pragma once

// How the review's charts scale and fill themselves from the HRV result.

#include <vector>

#include "review/review_document.h"

namespace velmora {

// Top of the spectrum's power axis: the largest LF or HF power a, the largest other one b;
// max(a, 10) when a >= b, else max(min(b, 2a), 10), so a strong VLF peak cannot flatten
// the bands that matter.
double SpectrumPowerTop(const std::vector<TSpectrumLine>& lines);

// Histogram bars from the bins H1 ... H28 as the list states them: left edges 300 + 50 (c - 1) ms
// and heights as shares of the total. Empty when the total is not above 0.
struct THistogramBars {
  std::vector<double> Starts;
  std::vector<double> Heights;
};
THistogramBars HistogramBars(const ReviewDocument& document);

// A pie slice's size: the value, or 0.00001 when it is at most that.
inline double PieSliceSize(double value) {
  return value <= 0.00001 ? 0.00001 : value;
}

}  // namespace velmora
