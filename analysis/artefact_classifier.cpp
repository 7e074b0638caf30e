#include "analysis/artefact_classifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace velmora {

namespace {

constexpr std::size_t kThresholdHalfWindow = 45;  // 91 intervals centred
constexpr std::size_t kMedianHalfWindow = 5;      // 11 intervals centred
constexpr double kThresholdFactor = 5.2;
constexpr double kEctopicSlope = 0.13;
constexpr double kEctopicOffset = 0.17;
constexpr double kLongShortLimit = 3.0;
// A window where most differences are equal (a paced or rounded series) has a quartile
// deviation of 0, and every millisecond of jitter would divide into an artefact. Below
// 10 ms, five times the 2-ms sampling step of the ECG, a difference is not told apart.
constexpr double kMinThresholdMs = 10.0;
// Longer than this no interval is a heartbeat; such values are stand-ins for damage.
constexpr double kMaxIntervalMs = 1.0e7;

constexpr std::array<double, kThresholdLevels> kLevelMs = {450.0, 350.0, 250.0, 150.0, 50.0};
constexpr std::array<std::string_view, kThresholdLevels> kLevelNames = {"verylow", "low", "medium",
                                                                        "strong", "verystrong"};
constexpr std::array<std::string_view, kArtefactKinds> kKindNames = {"ectopic", "missed", "extra",
                                                                     "long", "short"};

// The values of a window kept in order as it slides, so each step costs one insertion and
// one removal of at most a window's length instead of sorting it anew.
class TSlidingOrder {
 public:
  void Insert(double value) { sorted_.insert(sorted_.begin() + Bound(value, true), value); }
  // Takes `out` out and `in` in with one shift of the values between their places.
  void Replace(double out, double in) {
    const std::size_t from = Bound(out, false);
    if (from == sorted_.size()) {
      Insert(in);
      return;
    }
    const std::size_t to = Bound(in, true);
    double* data = sorted_.data();
    if (to > from) {
      std::move(data + from + 1, data + to, data + from);  // those between move down one
      data[to - 1] = in;
    } else {
      std::move_backward(data + to, data + from, data + from + 1);  // ... or up one
      data[to] = in;
    }
  }
  void Erase(double value) {
    const std::size_t at = Bound(value, false);
    if (at != sorted_.size()) {
      sorted_.erase(sorted_.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  // The p-quantile with linear interpolation between order statistics.
  double Quantile(double p) const {
    if (sorted_.empty()) {
      return 0.0;
    }
    const double position = p * static_cast<double>(sorted_.size() - 1);
    const auto low = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(low);
    if (low + 1 >= sorted_.size()) {
      return sorted_[low];
    }
    return sorted_[low] + (sorted_[low + 1] - sorted_[low]) * fraction;
  }

 private:
  // The first place whose value is not below `value` (after: above it). Halving without
  // branches: the comparisons of a sliding window are unpredictable, and this search runs
  // a few hundred thousand times per series.
  std::size_t Bound(double value, bool after) const {
    std::size_t length = sorted_.size();
    if (length == 0) {
      return 0;
    }
    const double* base = sorted_.data();
    while (length > 1) {
      const std::size_t half = length / 2;
      const bool right = after ? !(value < base[half]) : base[half] < value;
      base += right ? half : 0;
      length -= half;
    }
    const bool right = after ? !(value < *base) : *base < value;
    return static_cast<std::size_t>(base - sorted_.data()) + (right ? 1 : 0);
  }

 private:
  std::vector<double> sorted_;
};

// Applies `take` to the ordered window of `values` centred on each index (cut at the ends).
template <typename Take, typename Project = std::identity>
std::vector<double> Centred(const std::vector<double>& input, std::size_t half, Take take,
                            Project project = {}) {
  const auto values = [&](std::size_t i) { return project(input[i]); };
  const std::size_t n = input.size();
  std::vector<double> out(n);
  TSlidingOrder window;
  std::size_t end = 0;  // one past the last value in the window
  for (std::size_t i = 0; i < n; ++i) {
    const bool leaves = i > half;
    const bool enters = end < n;
    if (leaves && enters) {
      window.Replace(values(i - half - 1), values(end));
      ++end;
    } else {
      while (end < n && end <= i + half) {
        window.Insert(values(end));
        ++end;
      }
      if (leaves) {
        window.Erase(values(i - half - 1));
      }
    }
    out[i] = take(window);
  }
  return out;
}

std::vector<double> CentredMedian(const std::vector<double>& values) {
  return Centred(values, kMedianHalfWindow,
                 [](const TSlidingOrder& window) { return window.Quantile(0.5); });
}

// 5.2 x the quartile deviation of |values| around each index, never below the floor.
std::vector<double> CentredThreshold(const std::vector<double>& values) {
  return Centred(
      values, kThresholdHalfWindow,
      [](const TSlidingOrder& window) {
        const double deviation = (window.Quantile(0.75) - window.Quantile(0.25)) / 2.0;
        return std::max(kThresholdFactor * deviation, kMinThresholdMs);
      },
      [](double v) { return std::fabs(v); });
}

bool IsUsable(double rr) {
  return std::isfinite(rr) && rr > 0.0 && rr <= kMaxIntervalMs;
}

// The series with each unusable interval replaced by the usable one before it (the first
// usable one at the start), so it adds no difference of its own; empty when none is usable.
std::vector<double> Usable(std::span<const double> rr, std::vector<bool>& usable) {
  usable.assign(rr.size(), false);
  std::vector<double> out(rr.size());
  const auto first = std::find_if(rr.begin(), rr.end(), IsUsable);
  if (first == rr.end()) {
    return {};
  }
  double last = *first;
  for (std::size_t i = 0; i < rr.size(); ++i) {
    if (IsUsable(rr[i])) {
      usable[i] = true;
      last = rr[i];
    }
    out[i] = last;
  }
  return out;
}

// Missed, extra or misaligned for an interval found long or short; `tolerance` is Th2 of
// the automatic mode or the level of the threshold mode, ms.
TArtefactKind LongShortKind(const std::vector<double>& rr, const std::vector<double>& median,
                            std::size_t j, bool isLong, double tolerance) {
  if (isLong) {
    // One missed beat halves the interval; a run of n - 1 missed beats leaves n parts,
    // tested the same way, so a run is still told from a pause.
    const double parts = median[j] > 0.0 ? std::round(rr[j] / median[j]) : 0.0;
    return parts >= 2.0 && std::fabs(rr[j] / parts - median[j]) < tolerance ? TArtefactKind::Missed
                                                                            : TArtefactKind::Long;
  }
  if (j + 1 < rr.size() && std::fabs(rr[j] + rr[j + 1] - median[j]) < tolerance) {
    return TArtefactKind::Extra;
  }
  return TArtefactKind::Short;
}

std::vector<TArtefact> Collect(const std::vector<std::optional<TArtefactKind>>& flags) {
  std::vector<TArtefact> out;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i]) {
      out.push_back({i, *flags[i]});
    }
  }
  return out;
}

}  // namespace

double ThresholdLevelMs(TThresholdLevel level) {
  return kLevelMs[static_cast<std::size_t>(level)];
}

std::string_view ArtefactKindName(TArtefactKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

std::string_view ThresholdLevelName(TThresholdLevel level) {
  return kLevelNames[static_cast<std::size_t>(level)];
}

std::optional<TThresholdLevel> ThresholdLevelOfName(std::string_view name) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
    if (kLevelNames[i] == name) {
      return static_cast<TThresholdLevel>(i);
    }
  }
  return std::nullopt;
}

std::vector<TArtefact> ClassifyArtefacts(std::span<const double> input) {
  std::vector<bool> usable;
  const std::vector<double> rr = Usable(input, usable);
  const std::size_t m = rr.size();
  if (m < 2) {
    return {};
  }
  const std::vector<double> median = CentredMedian(rr);
  // The first interval has no predecessor; its difference from the local median stands in,
  // so it is examined like the others.
  std::vector<double> drr(m);
  drr[0] = rr[0] - median[0];
  for (std::size_t j = 1; j < m; ++j) {
    drr[j] = rr[j] - rr[j - 1];
  }
  std::vector<double> mrr(m);
  for (std::size_t j = 0; j < m; ++j) {
    const double d = rr[j] - median[j];
    mrr[j] = d < 0.0 ? 2.0 * d : d;
  }
  const std::vector<double> th2 = CentredThreshold(mrr);
  {
    const std::vector<double> th1 = CentredThreshold(drr);
    for (std::size_t j = 0; j < m; ++j) {
      drr[j] /= th1[j];
      mrr[j] /= th2[j];
    }
  }
  const std::vector<double>& nd = drr;  // dRR / Th1 from here on
  const std::vector<double>& nm = mrr;  // mRR / Th2
  // Beyond the ends the series is taken as unchanged.
  const auto d = [&](std::size_t j, int offset) {
    const auto k = static_cast<std::ptrdiff_t>(j) + offset;
    return k < 0 || k >= static_cast<std::ptrdiff_t>(m) ? 0.0 : nd[static_cast<std::size_t>(k)];
  };

  std::vector<std::optional<TArtefactKind>> flags(m);
  const auto ectopic = [&](std::size_t j) {
    const double s11 = nd[j];
    const double s12 = s11 > 0.0 ? std::max(d(j, -1), d(j, 1)) : std::min(d(j, -1), d(j, 1));
    return usable[j] && ((s11 > 1.0 && s12 < -kEctopicSlope * s11 - kEctopicOffset) ||
                         (s11 < -1.0 && s12 > -kEctopicSlope * s11 + kEctopicOffset));
  };

  // Ectopic beats first. The pattern sits on the difference of intervals j-1 and j: the
  // displaced beat is the one between them, which ends interval j-1. Its other flank
  // shows the pattern too at times (a steep breathing wave beside it); the larger
  // difference is the displaced beat's own, and the flank after it is the same beat.
  std::vector<bool> claimed(m, false);  // differences that belong to an ectopic pattern
  for (std::size_t j = 1; j < m; ++j) {
    if (std::fabs(nd[j]) <= 1.0 || !ectopic(j)) {
      continue;
    }
    const std::size_t k =
        j + 1 < m && ectopic(j + 1) && std::fabs(nd[j + 1]) > std::fabs(nd[j]) ? j + 1 : j;
    flags[k - 1] = TArtefactKind::Ectopic;
    for (std::size_t c = k - 1; c <= k + 1 && c < m; ++c) {
      claimed[c] = true;
    }
    j = k + 1;
  }
  // Then long and short intervals. The published flow reads S22 two differences ahead, so
  // an ectopic beat there would also make a clean interval before it long or short; the
  // differences of an ectopic pattern are not taken as another interval's evidence.
  const auto ahead = [&](std::size_t j, int offset) {
    const std::size_t k = j + static_cast<std::size_t>(offset);
    return k < m && claimed[k] ? 0.0 : d(j, offset);
  };
  const auto longOrShort = [&](std::size_t j) -> std::optional<bool> {
    const double s21 = nd[j];
    const double s22 =
        s21 >= 0.0 ? std::min(ahead(j, 1), ahead(j, 2)) : std::max(ahead(j, 1), ahead(j, 2));
    if ((s21 > 1.0 && s22 < -1.0) || nm[j] > kLongShortLimit) {
      return true;
    }
    if ((s21 < -1.0 && s22 > 1.0) || nm[j] < -kLongShortLimit) {
      return false;
    }
    return std::nullopt;
  };
  for (std::size_t j = 0; j < m; ++j) {
    if (!usable[j] || std::fabs(nd[j]) <= 1.0 || claimed[j]) {
      continue;
    }
    std::size_t candidates[2] = {j, j};
    std::size_t count = 1;
    if (j + 2 < m && std::fabs(nd[j + 1]) < std::fabs(nd[j + 2])) {
      candidates[count++] = j + 1;
    }
    for (std::size_t c = 0; c < count; ++c) {
      const std::size_t k = candidates[c];
      if (!usable[k] || flags[k] || claimed[k]) {
        continue;
      }
      const std::optional<bool> isLong = longOrShort(k);
      if (!isLong) {
        continue;
      }
      const TArtefactKind kind = LongShortKind(rr, median, k, *isLong, th2[k]);
      flags[k] = kind;
      if (kind == TArtefactKind::Extra) {
        j = k + 1;  // the rest of the merged interval is part of the same beat
      }
      break;
    }
  }
  return Collect(flags);
}

std::vector<TArtefact> ThresholdArtefacts(std::span<const double> input, TThresholdLevel level) {
  std::vector<bool> usable;
  const std::vector<double> rr = Usable(input, usable);
  const std::size_t m = rr.size();
  if (m < 2) {
    return {};
  }
  const std::vector<double> median = CentredMedian(rr);
  const double limit = ThresholdLevelMs(level);
  std::vector<std::optional<TArtefactKind>> flags(m);
  for (std::size_t j = 0; j < m; ++j) {
    const double difference = rr[j] - median[j];
    if (!usable[j] || std::fabs(difference) <= limit) {
      continue;
    }
    TArtefactKind kind = LongShortKind(rr, median, j, difference > 0.0, limit);
    // A short interval followed by a long one (or the reverse) is one displaced beat.
    const bool pairedOpposite = j + 1 < m && usable[j + 1] &&
                                std::fabs(rr[j + 1] - median[j + 1]) > limit &&
                                (rr[j + 1] - median[j + 1] > 0.0) != (difference > 0.0);
    if ((kind == TArtefactKind::Long || kind == TArtefactKind::Short) && pairedOpposite) {
      kind = TArtefactKind::Ectopic;
    }
    flags[j] = kind;
    if (kind == TArtefactKind::Extra || kind == TArtefactKind::Ectopic) {
      ++j;  // the partner interval belongs to the same beat
    }
  }
  return Collect(flags);
}

}  // namespace velmora
