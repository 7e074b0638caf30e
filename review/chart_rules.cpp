/*
 * Scales the spectrum's power axis and turns the result's histogram into bar positions and shares,
 * keeping no state between calls.
 */
#include "review/chart_rules.h"

#include <algorithm>

namespace velmora {

double SpectrumPowerTop(const std::vector<TSpectrumLine>& lines) {
  double a = 0;
  double b = 0;
  for (const TSpectrumLine& line : lines) {
    if (line.Frequency >= 0.04 && line.Frequency < 0.4) {
      a = std::max(a, line.Power);
    } else {
      b = std::max(b, line.Power);
    }
  }
  // With a = 20 and b = 100 the top is min(100, 40) = 40. The floor of 10 also gives an empty list
  // of lines a usable axis.
  return a >= b ? std::max(a, 10.0) : std::max(std::min(b, 2 * a), 10.0);
}

THistogramBars HistogramBars(const ReviewDocument& document) {
  THistogramBars bars;
  std::vector<double> counts;
  if (!document.Result().TooShort) {
    for (float count : document.Result().Histogram) {
      counts.push_back(ListedIndexValue(count));
    }
  }
  double total = 0;
  for (int c = 1; c <= 28 && c <= static_cast<int>(counts.size()); ++c) {
    total += counts[static_cast<std::size_t>(c - 1)];
  }
  // A result that is too short left counts empty, so it ends here as well, before the division by
  // total.
  if (total <= 0) {
    return bars;
  }
  for (std::size_t c = 0; c < counts.size(); ++c) {
    bars.Starts.push_back(300.0 + 50.0 * static_cast<double>(c));
    bars.Heights.push_back(counts[c] / total);
  }
  return bars;
}

}  // namespace velmora
