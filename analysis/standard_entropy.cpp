#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "analysis/standard_parts.h"

namespace velmora::standard {

namespace {

constexpr int kMaxDims = 3;
constexpr std::uint32_t kLeafSize = 12;

// A k-d tree over the templates that counts the points inside a box without visiting
// the subtrees lying wholly inside or outside it. The naive count compares every pair
// (quadratic: hours for a day of beats); here a count costs about the box's surface.
class TTemplateTree {
 public:
  TTemplateTree(std::span<const double> series, int dims, std::size_t count) : dims_(dims) {
    points_.resize(count * dims);
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    nodes_.reserve(2 * count / kLeafSize + 2);
    Build(series, order, 0, static_cast<std::uint32_t>(count));
  }

  // Points q with |q[d] - p[d]| <= r in the first `dims` coordinates (p itself included).
  std::uint64_t Count(const double* p, int dims, double r) const { return Count(0, p, dims, r); }

  const double* Point(std::size_t i) const { return &points_[i * dims_]; }
  std::size_t Size() const { return points_.size() / dims_; }

 private:
  struct TNode {
    std::array<double, kMaxDims> Low{}, High{};
    std::uint32_t Begin = 0, End = 0;
    std::int32_t Left = -1, Right = -1;
  };

  std::int32_t Build(std::span<const double> series, std::vector<std::uint32_t>& order,
                     std::uint32_t begin, std::uint32_t end) {
    const auto index = static_cast<std::int32_t>(nodes_.size());
    nodes_.emplace_back();
    TNode node;
    node.Begin = begin;
    node.End = end;
    for (int d = 0; d < dims_; ++d) {
      node.Low[d] = series[order[begin] + d];
      node.High[d] = node.Low[d];
      for (std::uint32_t i = begin; i < end; ++i) {
        node.Low[d] = std::min(node.Low[d], series[order[i] + d]);
        node.High[d] = std::max(node.High[d], series[order[i] + d]);
      }
    }
    if (end - begin <= kLeafSize) {
      for (std::uint32_t i = begin; i < end; ++i) {
        for (int d = 0; d < dims_; ++d) {
          points_[i * dims_ + d] = series[order[i] + d];
        }
      }
    } else {
      int split = 0;
      for (int d = 1; d < dims_; ++d) {
        if (node.High[d] - node.Low[d] > node.High[split] - node.Low[split]) {
          split = d;
        }
      }
      const std::uint32_t middle = begin + (end - begin) / 2;
      std::nth_element(
          order.begin() + begin, order.begin() + middle, order.begin() + end,
          [&](std::uint32_t a, std::uint32_t b) { return series[a + split] < series[b + split]; });
      node.Left = Build(series, order, begin, middle);
      node.Right = Build(series, order, middle, end);
    }
    nodes_[index] = node;
    return index;
  }

  std::uint64_t Count(std::int32_t index, const double* p, int dims, double r) const {
    const TNode& node = nodes_[index];
    bool inside = true;
    for (int d = 0; d < dims; ++d) {
      // Differences are monotone in the point, so the box edges bound every point.
      if (node.Low[d] - p[d] > r || p[d] - node.High[d] > r) {
        return 0;
      }
      inside = inside && std::abs(node.Low[d] - p[d]) <= r && std::abs(node.High[d] - p[d]) <= r;
    }
    if (inside) {
      return node.End - node.Begin;
    }
    if (node.Left < 0) {
      std::uint64_t count = 0;
      for (std::uint32_t i = node.Begin; i < node.End; ++i) {
        const double* q = &points_[i * dims_];
        bool match = true;
        for (int d = 0; d < dims; ++d) {
          match = match && std::abs(q[d] - p[d]) <= r;
        }
        count += match ? 1 : 0;
      }
      return count;
    }
    return Count(node.Left, p, dims, r) + Count(node.Right, p, dims, r);
  }

  int dims_;
  std::vector<double> points_;  // template coordinates in tree order
  std::vector<TNode> nodes_;
};

}  // namespace

std::optional<double> SampleEntropy(std::span<const double> series, int m, double r) {
  if (m < 1 || m + 1 > kMaxDims || !(r >= 0.0) ||
      series.size() <= static_cast<std::size_t>(m + 1)) {
    return std::nullopt;
  }
  // The templates of m + 1 points starting at 0 .. N - m - 1; the first m coordinates
  // of the same templates are the short ones, so A and B count over the same starts.
  const std::size_t templates = series.size() - static_cast<std::size_t>(m);
  const TTemplateTree tree(series, m + 1, templates);
  std::uint64_t matches_long = 0;
  std::uint64_t matches_short = 0;
  for (std::size_t i = 0; i < tree.Size(); ++i) {
    const double* p = tree.Point(i);
    matches_short += tree.Count(p, m, r) - 1;
    matches_long += tree.Count(p, m + 1, r) - 1;
  }
  if (matches_long == 0 || matches_short == 0) {
    return std::nullopt;
  }
  return -std::log(static_cast<double>(matches_long) / static_cast<double>(matches_short));
}

}  // namespace velmora::standard
