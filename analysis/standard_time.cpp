#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/standard_parts.h"

namespace velmora::standard {

namespace {

constexpr double kBinWidth = 1000.0 / 128.0;  // ms
// TINN is quadratic in the bins it spans; beyond this span (a series of minutes up to
// hours of intervals) the series is no rhythm and the fit is left out.
constexpr std::int64_t kMaxTinnBins = 2048;

double Mean(std::span<const double> x) {
  double sum = 0.0;
  for (double v : x) {
    sum += v;
  }
  return sum / static_cast<double>(x.size());
}

// Sample variance (divisor n - 1) around the mean, in two passes for accuracy.
double SampleVariance(std::span<const double> x) {
  const double mean = Mean(x);
  double sum = 0.0;
  for (double v : x) {
    sum += (v - mean) * (v - mean);
  }
  return sum / static_cast<double>(x.size() - 1);
}

// Left side of the triangle (bins first..mode-1) or right side (mode+1..last): the zero
// point at the bin edge that fits best, first one on a tie; returns that edge.
std::int64_t BestEdge(const std::vector<double>& h, std::int64_t mode, bool left) {
  const double peak = h[static_cast<std::size_t>(mode)];
  const std::int64_t last = static_cast<std::int64_t>(h.size()) - 1;
  const std::int64_t from = left ? -1 : mode + 1;
  const std::int64_t to = left ? mode - 1 : last + 1;
  std::int64_t best = from;
  double best_error = 0.0;
  for (std::int64_t edge = from; edge <= to; ++edge) {
    double error = 0.0;
    const std::int64_t begin = left ? 0 : mode + 1;
    const std::int64_t end = left ? mode - 1 : last;
    for (std::int64_t k = begin; k <= end; ++k) {
      double q = 0.0;
      if (left && k > edge) {
        q = peak * static_cast<double>(k - edge) / static_cast<double>(mode - edge);
      } else if (!left && k < edge) {
        q = peak * static_cast<double>(edge - k) / static_cast<double>(edge - mode);
      }
      const double diff = h[static_cast<std::size_t>(k)] - q;
      error += diff * diff;
    }
    if (edge == from || error < best_error) {
      best = edge;
      best_error = error;
    }
  }
  return best;
}

void Histogram(std::span<const double> rr, TStandardIndices& out) {
  // Bin numbers are 64-bit integers; an interval beyond a million years has none.
  constexpr double kMaxBinned = 1e18;
  if (*std::max_element(rr.begin(), rr.end()) > kMaxBinned) {
    return;
  }
  std::vector<std::int64_t> bins(rr.size());
  for (std::size_t i = 0; i < rr.size(); ++i) {
    bins[i] = static_cast<std::int64_t>(std::floor(rr[i] / kBinWidth));
  }
  std::sort(bins.begin(), bins.end());
  std::int64_t largest = 0;
  for (std::size_t i = 0; i < bins.size();) {
    std::size_t j = i;
    while (j < bins.size() && bins[j] == bins[i]) {
      ++j;
    }
    largest = std::max<std::int64_t>(largest, static_cast<std::int64_t>(j - i));
    i = j;
  }
  out.TriangularIndex = static_cast<double>(rr.size()) / static_cast<double>(largest);

  const std::int64_t first = bins.front();
  const std::int64_t span = bins.back() - first + 1;
  if (span > kMaxTinnBins) {
    return;
  }
  // Bins relative to the first one; edges are counted in bins too (edge e lies between
  // bins e and e + 1), so -1 is the lower edge of the first bin.
  std::vector<double> h(static_cast<std::size_t>(span), 0.0);
  for (std::int64_t b : bins) {
    h[static_cast<std::size_t>(b - first)] += 1.0;
  }
  const auto mode = static_cast<std::int64_t>(std::max_element(h.begin(), h.end()) - h.begin());
  const std::int64_t low = BestEdge(h, mode, true);
  const std::int64_t high = BestEdge(h, mode, false);
  out.TINN = static_cast<double>(high - low) * kBinWidth;
}

}  // namespace

void TimeDomain(std::span<const double> rr, double threshold, TStandardIndices& out) {
  const std::size_t n = rr.size();
  if (n == 0) {
    return;
  }
  out.MeanNN = Mean(rr);
  if (*out.MeanNN > 0.0) {
    out.MeanHR = 60000.0 / *out.MeanNN;
  }
  Histogram(rr, out);
  if (n < 2) {
    return;
  }
  out.SDNN = std::sqrt(SampleVariance(rr));
  std::vector<double> d(n - 1);
  double squares = 0.0;
  int nn50 = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    d[i] = rr[i + 1] - rr[i];
    squares += d[i] * d[i];
    if (std::abs(d[i]) > threshold) {
      ++nn50;
    }
  }
  out.RMSSD = std::sqrt(squares / static_cast<double>(d.size()));
  out.NN50 = nn50;
  out.PNN50 = 100.0 * nn50 / static_cast<double>(d.size());
  if (d.size() < 2) {
    return;
  }
  out.SDSD = std::sqrt(SampleVariance(d));
  out.SD1 = *out.SDSD / std::sqrt(2.0);
  const double sd2_squared = 2.0 * *out.SDNN * *out.SDNN - *out.SD1 * *out.SD1;
  out.SD2 = std::sqrt(std::max(0.0, sd2_squared));
  if (*out.SD1 > 0.0) {
    out.SD2SD1 = *out.SD2 / *out.SD1;
  }
}

}  // namespace velmora::standard
