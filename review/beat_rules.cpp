/*
 * Derives from a beat list what the review shows: suspicious flags, rhythmogram points and the
 * scatter series. Intervals are differences between neighbouring beats and carry the flags of the
 * beat they begin at, so the last beat begins none. Marking changes the list and should run before
 * the points are built, as their colours read its flags.
 */
#include "review/beat_rules.h"

#include <cmath>

namespace velmora {

bool MarkSuspicious(TRRList& beats) {
  // Every flag is cleared, the first beat's too: after an edit at the start of the list
  // a stale flag would otherwise keep a yellow fill no interval deserves.
  for (TRRData& beat : beats) {
    beat.IsYellow = false;
  }
  bool found = false;
  double prev = 0;
  for (std::size_t j = 0; j + 1 < beats.size(); ++j) {
    if (beats[j].IsBad) {
      continue;
    }
    const double length = IntervalMs(beats, j);
    // The first interval that is not excluded has no reference and stays unmarked. A suspicious
    // one still becomes the next reference: with 800, 1000, 810 the second is marked (200 > 160),
    // the third is not (190 <= 200).
    if (prev > 0 && length > 0 && std::abs(prev - length) > 0.2 * prev) {
      beats[j].IsYellow = true;
      found = true;
    }
    prev = length;
  }
  return found;
}

TIntervalStatus StatusOf(const TRRData& beat) {
  // Exclusion wins over suspicion when both flags are set.
  if (beat.IsBad) {
    return TIntervalStatus::Excluded;
  }
  return beat.IsYellow ? TIntervalStatus::Suspicious : TIntervalStatus::Normal;
}

std::vector<TRhythmogramPoint> RhythmogramPoints(const TRRList& beats, const QString& numberFormat,
                                                 const QString& lengthFormat) {
  std::vector<TRhythmogramPoint> points;
  if (beats.size() < 2) {
    return points;
  }
  points.reserve(beats.size() - 1);
  // Written as j + 1 < size because size() - 1 would wrap around on an empty list.
  for (std::size_t j = 0; j + 1 < beats.size(); ++j) {
    TRhythmogramPoint point;
    point.Number = static_cast<double>(j + 1);
    point.Length = IntervalMs(beats, j);
    point.SegmentStatus = j == 0 ? TIntervalStatus::Normal : StatusOf(beats[j - 1]);
    point.Tip = numberFormat.arg(j + 1) + QLatin1Char('\n') +
                lengthFormat.arg(static_cast<qint64>(std::llround(point.Length)));
    points.push_back(std::move(point));
  }
  return points;
}

std::vector<double> ScatterSeries(const TRRList& beats) {
  std::vector<double> series;
  for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
    if (!beats[i].IsBad) {
      series.push_back(IntervalMs(beats, i) / 1000.0);
    }
  }
  // Dropping is recorded first and done afterwards, so the checks still see the original
  // neighbours. 0.8, 0.9, 2.0, 0.7, 0.8 loses the middle three and leaves 0.8, 0.8.
  std::vector<bool> dropped(series.size(), false);
  for (std::size_t i = 0; i < series.size();) {
    if (series[i] >= 0.3 && series[i] <= 1.7) {
      ++i;
      continue;
    }
    if (i > 0) {
      dropped[i - 1] = true;
    }
    dropped[i] = true;
    if (i + 1 < series.size()) {
      dropped[i + 1] = true;
    }
    // Skips the successor without testing it: in 2.0, 2.1, 0.8 the 2.1 goes as a neighbour, and
    // the 0.8 after it is kept.
    i += 2;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (!dropped[i]) {
      series[kept++] = series[i];
    }
  }
  series.resize(kept);
  return series;
}

}  // namespace velmora
