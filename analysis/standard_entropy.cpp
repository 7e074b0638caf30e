#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "analysis/standard_parts.h"

namespace velmora::standard {

namespace {

// Templates in columns: coordinate d of template i is Column[d][i].
using TColumns = std::vector<std::vector<double>>;
// Template numbers in ascending order of one coordinate (ties in template order).
using TOrder = std::vector<std::uint32_t>;

// Positions 0 .. N-1 in ascending order of Keys, equal keys in the order they have in
// Order (a permutation of the positions): a least-significant-digit radix sort of 16 bits
// a pass that skips the digits every key shares (the high bits of numbers of one range,
// the low bits of whole ones). Comparison sorts took a third of the time of a day's beats.
std::vector<std::uint32_t> RadixOrder(const std::vector<std::uint64_t>& keys,
                                      std::vector<std::uint32_t> order) {
  const std::size_t n = keys.size();
  std::vector<std::uint32_t> spare(n);
  std::vector<std::uint32_t> count(std::size_t{1} << 16);
  for (int shift = 0; shift < 64 && n > 1; shift += 16) {
    std::fill(count.begin(), count.end(), 0u);
    for (const std::uint64_t key : keys) {
      ++count[(key >> shift) & 0xFFFFu];
    }
    if (count[(keys[0] >> shift) & 0xFFFFu] == n) {
      continue;
    }
    std::uint32_t sum = 0;
    for (std::uint32_t& slot : count) {
      const std::uint32_t here = slot;
      slot = sum;
      sum += here;
    }
    for (const std::uint32_t i : order) {
      spare[count[(keys[i] >> shift) & 0xFFFFu]++] = i;
    }
    order.swap(spare);
  }
  return order;
}

// Bits of a double that sort as its value does (the series holds no NaN).
std::uint64_t OrderedBits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The templates in the order of coordinate D: coordinate D of template t is series value
// t + D, so one order of the series serves every coordinate.
TOrder TemplatesByCoordinate(const std::vector<std::uint32_t>& series_order, std::uint32_t d,
                             std::size_t templates) {
  TOrder order;
  order.reserve(templates);
  for (const std::uint32_t position : series_order) {
    if (position >= d && position - d < templates) {
      order.push_back(position - d);
    }
  }
  return order;
}

// Pairs within R in the first two coordinates: a sweep along the first with a Fenwick
// tree over the ranks of the second, N log N.
std::uint64_t PairsWithin2D(const TColumns& column, const TOrder& by_a, const TOrder& by_b,
                            double r) {
  const std::vector<double>& a = column[0];
  const std::vector<double>& b = column[1];
  const std::size_t n = a.size();
  // Ranks along the second coordinate and, for every point, the run of ranks within R of
  // it; both ends move one way as the value grows, so two pointers find them. The test
  // is the one of the pairwise definition, |v - w| <= r.
  std::vector<std::uint32_t> rank(n), low(n), high(n);
  std::size_t lo = 0, hi = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double value = b[by_b[i]];
    while (std::abs(b[by_b[lo]] - value) > r) {
      ++lo;
    }
    hi = std::max(hi, i);
    while (hi < n && std::abs(b[by_b[hi]] - value) <= r) {
      ++hi;
    }
    rank[by_b[i]] = static_cast<std::uint32_t>(i);
    low[by_b[i]] = static_cast<std::uint32_t>(lo);
    high[by_b[i]] = static_cast<std::uint32_t>(hi);
  }
  const TOrder& order = by_a;
  std::vector<std::int32_t> tree(n + 1, 0);
  const auto add = [&](std::size_t slot, std::int32_t delta) {
    for (std::size_t i = slot + 1; i <= n; i += i & (~i + 1)) {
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
  // Each point counts the points before it in first-coordinate order that lie within R,
  // so every pair once; a point leaves the window when it falls behind by more than R.
  std::uint64_t pairs = 0;
  std::size_t tail = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t p = order[k];
    while (a[p] - a[order[tail]] > r) {
      add(rank[order[tail]], -1);
      ++tail;
    }
    pairs += static_cast<std::uint64_t>(prefix(high[p]) - prefix(low[p]));
    add(rank[p], 1);
  }
  return pairs;
}

// Pairs of templates whose cells are two apart along coordinate D and at most one apart
// along the other two, within R along D (the other two hold without comparing): each slab
// of cells along D is swept beside the slab two further on in ascending D, and a grid of
// the other two cell numbers counts the partners met so far (they stay partners as the
// point grows). Linear, where comparing cell by cell took a merge per pair of cells.
// Empty when that grid would be too big.
std::optional<std::uint64_t> SlabPairs(int d, const TColumns& column, const TOrder& by_d,
                                       const std::vector<std::uint32_t> (&cells)[3], double r) {
  const std::vector<std::uint32_t>& along = cells[d];
  const std::vector<std::uint32_t>& across = cells[(d + 1) % 3];
  const std::vector<std::uint32_t>& depth = cells[(d + 2) % 3];
  const std::size_t n = along.size();
  // The grid keeps a border of one cell, so the nine neighbours need no bounds tests.
  const std::size_t rows = *std::max_element(across.begin(), across.end()) + std::size_t{3};
  const std::size_t width = *std::max_element(depth.begin(), depth.end()) + std::size_t{3};
  constexpr std::size_t kMaxGrid = std::size_t{1} << 22;
  if (rows > kMaxGrid / width) {
    return std::nullopt;
  }
  // Templates by slab, ascending along D within each.
  const std::size_t slabs = *std::max_element(along.begin(), along.end()) + std::size_t{1};
  std::vector<std::uint32_t> slab_start(slabs + 1, 0);
  for (const std::uint32_t c : along) {
    ++slab_start[c + 1];
  }
  std::partial_sum(slab_start.begin(), slab_start.end(), slab_start.begin());
  std::vector<std::uint32_t> fill(slab_start.begin(), slab_start.end() - 1);
  std::vector<double> value(n);
  std::vector<std::uint32_t> place(n);  // in the grid
  for (const std::uint32_t t : by_d) {
    const std::uint32_t k = fill[along[t]]++;
    value[k] = column[d][t];
    place[k] = static_cast<std::uint32_t>((across[t] + 1) * width + depth[t] + 1);
  }
  std::vector<std::uint32_t> met(rows * width, 0);
  const auto w = static_cast<std::ptrdiff_t>(width);
  std::uint64_t pairs = 0;
  for (std::size_t slab = 0; slab + 2 < slabs; ++slab) {
    const std::uint32_t q_begin = slab_start[slab + 2], q_end = slab_start[slab + 3];
    std::uint32_t q = q_begin;
    for (std::uint32_t p = slab_start[slab]; p < slab_start[slab + 1] && q_begin < q_end; ++p) {
      while (q < q_end && std::abs(value[q] - value[p]) <= r) {
        ++met[place[q]];
        ++q;
      }
      const std::uint32_t* g = met.data() + place[p];
      pairs += std::uint64_t{g[-w - 1]} + g[-w] + g[-w + 1] + g[-1] + g[0] + g[1] + g[w - 1] +
               g[w] + g[w + 1];
    }
    for (std::uint32_t k = q_begin; k < q; ++k) {
      --met[place[k]];
    }
  }
  return pairs;
}

// Pairs within R in all three coordinates. Cells of side R / 2: two points whose cells
// differ by at most one in every coordinate are nearer than 2 x R / 2 = R, so those
// pairs are counted by multiplying the cells' sizes; only cells two apart in some
// coordinate need the points compared, and only in those coordinates. Farther cells
// hold no partner. (At the cells' edges the rounding of the cell number could move a
// point by one ulp; that matters only for a distance within an ulp of R.)
std::uint64_t PairsWithin3D(const TColumns& column, const TOrder (&by_coordinate)[3], double r) {
  if (r == 0.0) {
    // Only equal templates match (a series without variability): runs of sorted triples.
    std::vector<std::array<double, 3>> triples(column[0].size());
    for (std::size_t i = 0; i < triples.size(); ++i) {
      triples[i] = {column[0][i], column[1][i], column[2][i]};
    }
    std::sort(triples.begin(), triples.end());
    std::uint64_t pairs = 0;
    for (std::size_t i = 0; i < triples.size();) {
      std::size_t j = i;
      while (j < triples.size() && triples[j] == triples[i]) {
        ++j;
      }
      pairs += static_cast<std::uint64_t>(j - i) * (j - i - 1) / 2;
      i = j;
    }
    return pairs;
  }
  constexpr int kSplit = 2;
  const std::size_t n = column[0].size();
  constexpr int kBits = 20;
  constexpr std::int64_t kCells = std::int64_t{1} << kBits;
  double low[3];
  double cell = r > 0.0 ? r / kSplit : 1.0;
  bool exact = r > 0.0;  // cells of side R / kSplit, so the counting without comparing holds
  for (int d = 0; d < 3; ++d) {
    const auto [lo, hi] = std::minmax_element(column[d].begin(), column[d].end());
    low[d] = *lo;
    const double needed = (*hi - *lo) / static_cast<double>(kCells - 4);
    if (needed > cell) {
      // A spread too wide for the cell numbers: wider cells, every pair compared.
      cell = needed;
      exact = false;
    }
  }
  if (!exact) {
    cell = std::max(cell, r);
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
  // Coordinates in cell order, each cell's points ascending in the first coordinate, and
  // where each cell's run begins.
  const std::vector<std::uint32_t> order = RadixOrder(keys, by_coordinate[0]);
  std::vector<double> coordinate[3] = {std::vector<double>(n), std::vector<double>(n),
                                       std::vector<double>(n)};
  std::vector<std::uint64_t> cell_keys;
  std::vector<std::uint32_t> cell_start;
  std::vector<std::uint32_t> cell_number(n);  // of each template
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = order[k];
    for (int d = 0; d < 3; ++d) {
      coordinate[d][k] = column[d][i];
    }
    if (cell_keys.empty() || cell_keys.back() != keys[i]) {
      cell_keys.push_back(keys[i]);
      cell_start.push_back(static_cast<std::uint32_t>(k));
    }
    cell_number[i] = static_cast<std::uint32_t>(cell_keys.size() - 1);
  }
  cell_start.push_back(static_cast<std::uint32_t>(n));

  // Pairs of cells two apart along one coordinate only, slab by slab where the grid fits.
  unsigned by_slabs = 0;  // a bit per coordinate done so
  std::uint64_t pairs = 0;
  if (exact) {
    std::vector<std::uint32_t> cells[3];
    for (int d = 0; d < 3; ++d) {
      cells[d].resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        cells[d][i] = static_cast<std::uint32_t>(cell_of(d, i));
      }
    }
    for (int d = 0; d < 3; ++d) {
      if (const auto slab_pairs = SlabPairs(d, column, by_coordinate[d], cells, r)) {
        pairs += *slab_pairs;
        by_slabs |= 1u << d;
      }
    }
  }

  // The cells' points again ascending in the second coordinate (with their third), and
  // the third alone ascending: the templates dealt out to their cells in that order.
  std::vector<double> by_second[2] = {std::vector<double>(n), std::vector<double>(n)};
  std::vector<double> by_third(n);
  std::vector<std::uint32_t> fill(cell_keys.size());
  std::copy(cell_start.begin(), cell_start.end() - 1, fill.begin());
  for (const std::uint32_t i : by_coordinate[1]) {
    const std::uint32_t slot = fill[cell_number[i]]++;
    by_second[0][slot] = column[1][i];
    by_second[1][slot] = column[2][i];
  }
  std::copy(cell_start.begin(), cell_start.end() - 1, fill.begin());
  for (const std::uint32_t i : by_coordinate[2]) {
    by_third[fill[cell_number[i]]++] = column[2][i];
  }

  // Pairs of points of two cells (or of one cell with itself) within R in the
  // coordinates of Dims (a bit per coordinate); a template so each set of compared
  // coordinates gets a loop of its own without branches.
  const auto compared = [&]<unsigned Dims>(std::uint32_t p_begin, std::uint32_t p_end,
                                           std::uint32_t q_begin, std::uint32_t q_end, bool same) {
    std::uint64_t count = 0;
    for (std::uint32_t p = p_begin; p < p_end; ++p) {
      const double px = coordinate[0][p], py = coordinate[1][p], pz = coordinate[2][p];
      std::uint32_t matches = 0;
      // Without branches: whether a pair matches is a coin toss here, and mispredicted
      // jumps would cost more than the comparisons.
      for (std::uint32_t q = same ? p + 1 : q_begin; q < q_end; ++q) {
        unsigned match = 1u;
        if constexpr ((Dims & 1u) != 0) {
          match &= static_cast<unsigned>(std::abs(coordinate[0][q] - px) <= r);
        }
        if constexpr ((Dims & 2u) != 0) {
          match &= static_cast<unsigned>(std::abs(coordinate[1][q] - py) <= r);
        }
        if constexpr ((Dims & 4u) != 0) {
          match &= static_cast<unsigned>(std::abs(coordinate[2][q] - pz) <= r);
        }
        matches += match;
      }
      count += matches;
    }
    return count;
  };
  // Cells two apart along one axis only: the other cell's values all lie on one side,
  // so with both cells' values sorted along that axis one merge-like pass counts, for
  // every point, the partners within R (the same test as above, which is monotone).
  const double* const ascending[3] = {coordinate[0].data(), by_second[0].data(), by_third.data()};
  const auto along = [&](int d, std::uint32_t p_begin, std::uint32_t p_end, std::uint32_t q_begin,
                         std::uint32_t q_end) {
    const double* p_values = ascending[d];
    const double* q_values = ascending[d];
    std::uint64_t count = 0;
    std::uint32_t q = q_begin;
    if (q_values[q_begin] >= p_values[p_begin]) {  // the other cell lies above
      for (std::uint32_t p = p_begin; p < p_end; ++p) {
        while (q < q_end && std::abs(q_values[q] - p_values[p]) <= r) {
          ++q;
        }
        count += q - q_begin;
      }
    } else {
      for (std::uint32_t p = p_begin; p < p_end; ++p) {
        while (q < q_end && std::abs(q_values[q] - p_values[p]) > r) {
          ++q;
        }
        count += q_end - q;
      }
    }
    return count;
  };
  // Cells two apart along Lead (and along the coordinates First and Second when given),
  // all run in ascending Lead: the other cell lies wholly above or below, so a point's
  // partners along Lead are a leading (above) or closing (below) stretch of its run that
  // moves one way as the point grows, and only that stretch is compared in the others.
  const auto led = [&]<bool Two>(const double* lead, const double* first, const double* second,
                                 std::uint32_t p_begin, std::uint32_t p_end, std::uint32_t q_begin,
                                 std::uint32_t q_end) {
    const auto matches = [&](std::uint32_t p, std::uint32_t from, std::uint32_t to) {
      const double f = first[p];
      const double g = Two ? second[p] : 0.0;
      std::uint32_t count = 0;
      for (std::uint32_t q = from; q < to; ++q) {
        unsigned match = static_cast<unsigned>(std::abs(first[q] - f) <= r);
        if constexpr (Two) {
          match &= static_cast<unsigned>(std::abs(second[q] - g) <= r);
        }
        count += match;
      }
      return count;
    };
    std::uint64_t count = 0;
    if (lead[q_begin] > lead[p_begin]) {
      std::uint32_t end = q_begin;
      for (std::uint32_t p = p_begin; p < p_end; ++p) {
        while (end < q_end && std::abs(lead[end] - lead[p]) <= r) {
          ++end;
        }
        count += matches(p, q_begin, end);
      }
    } else {
      std::uint32_t begin = q_begin;
      for (std::uint32_t p = p_begin; p < p_end; ++p) {
        while (begin < q_end && std::abs(lead[begin] - lead[p]) > r) {
          ++begin;
        }
        count += matches(p, begin, q_end);
      }
    }
    return count;
  };
  const auto count_pairs = [&](std::uint32_t p_begin, std::uint32_t p_end, std::uint32_t q_begin,
                               std::uint32_t q_end, unsigned dims) -> std::uint64_t {
    switch (dims) {
      case 1u:
        return along(0, p_begin, p_end, q_begin, q_end);
      case 2u:
        return along(1, p_begin, p_end, q_begin, q_end);
      case 4u:
        return along(2, p_begin, p_end, q_begin, q_end);
      case 3u:
        return led.template operator()<false>(coordinate[0].data(), coordinate[1].data(), nullptr,
                                              p_begin, p_end, q_begin, q_end);
      case 5u:
        return led.template operator()<false>(coordinate[0].data(), coordinate[2].data(), nullptr,
                                              p_begin, p_end, q_begin, q_end);
      case 6u:
        return led.template operator()<false>(by_second[0].data(), by_second[1].data(), nullptr,
                                              p_begin, p_end, q_begin, q_end);
      case 7u:
        return led.template operator()<true>(coordinate[0].data(), coordinate[1].data(),
                                             coordinate[2].data(), p_begin, p_end, q_begin, q_end);
      default:  // cells of side R or more: every pair compared
        return compared.template operator()<7u>(p_begin, p_end, q_begin, q_end, false);
    }
  };
  constexpr unsigned kEveryPair = 8u;  // not a set of coordinates: compare all of them
  const int reach = exact ? kSplit : 1;
  for (std::size_t c = 0; c < cell_keys.size(); ++c) {
    const std::int64_t cx = static_cast<std::int64_t>(cell_keys[c] >> (2 * kBits));
    const std::int64_t cy = static_cast<std::int64_t>((cell_keys[c] >> kBits) & (kCells - 1));
    const std::int64_t cz = static_cast<std::int64_t>(cell_keys[c] & (kCells - 1));
    const std::uint64_t size = cell_start[c + 1] - cell_start[c];
    pairs += exact ? size * (size - 1) / 2
                   : compared.template operator()<7u>(cell_start[c], cell_start[c + 1], 0,
                                                      cell_start[c + 1], true);
    for (int dx = 0; dx <= reach; ++dx) {
      for (int dy = -reach; dy <= reach; ++dy) {
        // The neighbours after this cell in (x, y, z) order, so each pair of cells once.
        if (dx == 0 && dy < 0) {
          continue;
        }
        const std::int64_t nx = cx + dx, ny = cy + dy;
        if (ny < 0 || ny >= kCells) {
          continue;
        }
        // The cells of one (x, y) column are consecutive keys: one search, then a walk.
        const std::int64_t z_from =
            dx == 0 && dy == 0 ? cz + 1 : std::max<std::int64_t>(cz - reach, 0);
        const std::int64_t z_to = std::min<std::int64_t>(cz + reach, kCells - 1);
        if (z_from > z_to) {
          continue;
        }
        const auto last_key = key(nx, ny, z_to);
        for (auto found = std::lower_bound(cell_keys.begin() + static_cast<std::ptrdiff_t>(c),
                                           cell_keys.end(), key(nx, ny, z_from));
             found != cell_keys.end() && *found <= last_key; ++found) {
          const auto other = static_cast<std::size_t>(found - cell_keys.begin());
          const std::int64_t dz = static_cast<std::int64_t>(*found & (kCells - 1)) - cz;
          const std::uint64_t other_size = cell_start[other + 1] - cell_start[other];
          // Coordinates two cells apart are the only ones that can fail.
          const unsigned dims = exact ? (std::abs(dx) == kSplit ? 1u : 0u) |
                                            (std::abs(dy) == kSplit ? 2u : 0u) |
                                            (std::abs(dz) == kSplit ? 4u : 0u)
                                      : kEveryPair;
          if ((dims & (dims - 1)) == 0 && (dims & by_slabs) != 0) {
            continue;  // counted slab by slab
          }
          pairs += dims == 0 ? size * other_size
                             : count_pairs(cell_start[c], cell_start[c + 1], cell_start[other],
                                           cell_start[other + 1], dims);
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
  std::vector<std::uint64_t> bits(series.size());
  for (std::size_t i = 0; i < series.size(); ++i) {
    bits[i] = OrderedBits(series[i]);
  }
  std::vector<std::uint32_t> positions(series.size());
  std::iota(positions.begin(), positions.end(), 0u);
  const std::vector<std::uint32_t> series_order = RadixOrder(bits, std::move(positions));
  const TOrder by_coordinate[3] = {TemplatesByCoordinate(series_order, 0, templates),
                                   TemplatesByCoordinate(series_order, 1, templates),
                                   TemplatesByCoordinate(series_order, 2, templates)};
  const std::uint64_t matches_short = PairsWithin2D(column, by_coordinate[0], by_coordinate[1], r);
  const std::uint64_t matches_long = PairsWithin3D(column, by_coordinate, r);
  if (matches_long == 0 || matches_short == 0) {
    return std::nullopt;
  }
  return -std::log(static_cast<double>(matches_long) / static_cast<double>(matches_short));
}

}  // namespace velmora::standard
