#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "analysis/standard_parts.h"

namespace velmora::standard {

namespace {

// Templates in columns: coordinate d of template i is Column[d][i].
using TColumns = std::vector<std::vector<double>>;

// First index in the ascending `sorted` whose value v has |v - centre| <= r, and one past
// the last; found by binary search, then settled with the very comparison the pairwise
// definition makes (centre - r itself may round).
std::pair<std::size_t, std::size_t> WithinRange(const std::vector<double>& sorted, double centre,
                                                double r) {
  auto low = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), centre - r) -
                                      sorted.begin());
  auto high = static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), centre + r) -
                                       sorted.begin());
  while (low > 0 && std::abs(sorted[low - 1] - centre) <= r) {
    --low;
  }
  while (low < sorted.size() && std::abs(sorted[low] - centre) > r) {
    ++low;
  }
  while (high < sorted.size() && std::abs(sorted[high] - centre) <= r) {
    ++high;
  }
  while (high > low && std::abs(sorted[high - 1] - centre) > r) {
    --high;
  }
  return {low, high};
}

// Pairs within R in the first two coordinates: a sweep along the first with a Fenwick
// tree over the ranks of the second, N log N.
std::uint64_t PairsWithin2D(const TColumns& column, double r) {
  const std::vector<double>& a = column[0];
  const std::vector<double>& b = column[1];
  const std::size_t n = a.size();
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t p, std::uint32_t q) { return a[p] < a[q]; });
  std::vector<double> sorted_b(b);
  std::sort(sorted_b.begin(), sorted_b.end());
  std::vector<std::int32_t> tree(n + 1, 0);
  const auto add = [&](std::size_t rank, std::int32_t delta) {
    for (std::size_t i = rank + 1; i <= n; i += i & (~i + 1)) {
      tree[i] += delta;
    }
  };
  const auto prefix = [&](std::size_t count) {
    std::int64_t sum = 0;
    for (std::size_t i = count; i > 0; i -= i & (~i + 1)) {
      sum += tree[i];
    }
    return sum;
  };
  const auto rank_of = [&](std::uint32_t p) {
    return static_cast<std::size_t>(std::lower_bound(sorted_b.begin(), sorted_b.end(), b[p]) -
                                    sorted_b.begin());
  };
  // Each point counts the points before it in first-coordinate order that lie within R,
  // so every pair once; a point leaves the window when it falls behind by more than R.
  std::uint64_t pairs = 0;
  std::size_t tail = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t p = order[k];
    while (a[p] - a[order[tail]] > r) {
      add(rank_of(order[tail]), -1);
      ++tail;
    }
    const auto [low, high] = WithinRange(sorted_b, b[p], r);
    pairs += static_cast<std::uint64_t>(prefix(high) - prefix(low));
    add(rank_of(p), 1);
  }
  return pairs;
}

// Pairs within R in all three coordinates: cells of side at least R, so a partner lies in
// the same or a neighbouring cell; each cell is paired with itself and with the 13
// neighbours that follow it. The work is the pairs of neighbouring cells, a small
// multiple of the matches, where a sweep along one coordinate would meet every pair
// close in that coordinate alone.
std::uint64_t PairsWithin3D(const TColumns& column, double r) {
  const std::size_t n = column[0].size();
  constexpr int kBits = 20;
  constexpr std::int64_t kCells = std::int64_t{1} << kBits;
  double low[3], cell = r > 0.0 ? r : 1.0;
  for (int d = 0; d < 3; ++d) {
    const auto [lo, hi] = std::minmax_element(column[d].begin(), column[d].end());
    low[d] = *lo;
    // Wider cells stay correct; they keep the cell numbers within their bits.
    cell = std::max(cell, (*hi - *lo) / static_cast<double>(kCells - 2));
  }
  const auto cell_of = [&](int d, std::size_t i) {
    return static_cast<std::int64_t>(std::floor((column[d][i] - low[d]) / cell));
  };
  const auto key = [](std::int64_t x, std::int64_t y, std::int64_t z) {
    return static_cast<std::uint64_t>((x << (2 * kBits)) | (y << kBits) | z);
  };
  std::vector<std::uint64_t> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    keys[i] = key(cell_of(0, i), cell_of(1, i), cell_of(2, i));
  }
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t p, std::uint32_t q) { return keys[p] < keys[q]; });
  // Coordinates in cell order, and where each cell's run begins.
  std::vector<double> x(n), y(n), z(n);
  std::vector<std::uint64_t> cell_keys;
  std::vector<std::uint32_t> cell_start;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = order[k];
    x[k] = column[0][i];
    y[k] = column[1][i];
    z[k] = column[2][i];
    if (cell_keys.empty() || cell_keys.back() != keys[i]) {
      cell_keys.push_back(keys[i]);
      cell_start.push_back(static_cast<std::uint32_t>(k));
    }
  }
  cell_start.push_back(static_cast<std::uint32_t>(n));
  const auto count_pairs = [&](std::uint32_t p_begin, std::uint32_t p_end, std::uint32_t q_begin,
                               std::uint32_t q_end, bool same) {
    std::uint64_t count = 0;
    for (std::uint32_t p = p_begin; p < p_end; ++p) {
      const double px = x[p], py = y[p], pz = z[p];
      std::uint32_t matches = 0;
      for (std::uint32_t q = same ? p + 1 : q_begin; q < q_end; ++q) {
        matches +=
            (std::abs(x[q] - px) <= r) & (std::abs(y[q] - py) <= r) & (std::abs(z[q] - pz) <= r);
      }
      count += matches;
    }
    return count;
  };
  std::uint64_t pairs = 0;
  for (std::size_t c = 0; c < cell_keys.size(); ++c) {
    const std::int64_t cx = static_cast<std::int64_t>(cell_keys[c] >> (2 * kBits));
    const std::int64_t cy = static_cast<std::int64_t>((cell_keys[c] >> kBits) & (kCells - 1));
    const std::int64_t cz = static_cast<std::int64_t>(cell_keys[c] & (kCells - 1));
    pairs += count_pairs(cell_start[c], cell_start[c + 1], 0, cell_start[c + 1], true);
    for (int dx = 0; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          // The neighbours after this cell in (x, y, z) order: each pair of cells once.
          if (dx == 0 && (dy < 0 || (dy == 0 && dz <= 0))) {
            continue;
          }
          const std::int64_t nx = cx + dx, ny = cy + dy, nz = cz + dz;
          if (ny < 0 || nz < 0 || ny >= kCells || nz >= kCells) {
            continue;
          }
          const std::uint64_t wanted = key(nx, ny, nz);
          const auto found = std::lower_bound(cell_keys.begin(), cell_keys.end(), wanted);
          if (found == cell_keys.end() || *found != wanted) {
            continue;
          }
          const auto other = static_cast<std::size_t>(found - cell_keys.begin());
          pairs += count_pairs(cell_start[c], cell_start[c + 1], cell_start[other],
                               cell_start[other + 1], false);
        }
      }
    }
  }
  return pairs;
}

}  // namespace

std::optional<double> SampleEntropy(std::span<const double> series, int m, double r) {
  // Templates of up to three points: the two-dimensional sweep and the three-dimensional
  // cells are what make a day of beats take milliseconds; other m are not needed here.
  if (m != 2 || !(r >= 0.0) || series.size() <= static_cast<std::size_t>(m + 1)) {
    return std::nullopt;
  }
  // The templates of m + 1 points starting at 0 .. N - m - 1; their first m points are
  // the short templates, so A and B count over the same starts.
  const std::size_t templates = series.size() - static_cast<std::size_t>(m);
  TColumns column(3, std::vector<double>(templates));
  for (std::size_t i = 0; i < templates; ++i) {
    for (int d = 0; d < 3; ++d) {
      column[d][i] = series[i + d];
    }
  }
  const std::uint64_t matches_short = PairsWithin2D(column, r);
  const std::uint64_t matches_long = PairsWithin3D(column, r);
  if (matches_long == 0 || matches_short == 0) {
    return std::nullopt;
  }
  return -std::log(static_cast<double>(matches_long) / static_cast<double>(matches_short));
}

}  // namespace velmora::standard
