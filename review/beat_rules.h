#pragma once

// What the review decides about a beat list, as plain functions: the suspicious-interval
// rule, the series the rhythmogram and the scatter plot show.

#include <QString>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

// Length of the interval that begins at beat `index` (index + 1 must exist), ms.
inline double IntervalMs(const TRRList& beats, std::size_t index) {
  return static_cast<double>(beats[index + 1].Rtime) - static_cast<double>(beats[index].Rtime);
}

// Recomputes IsYellow of every beat: an interval not excluded is suspicious when it
// differs by more than 20 % from the last interval before it that was not excluded.
// Excluded intervals never serve as the reference. True when any interval is suspicious.
bool MarkSuspicious(TRRList& beats);

// Status of an interval as the charts colour it.
enum class TIntervalStatus { Normal, Suspicious, Excluded };

TIntervalStatus StatusOf(const TRRData& beat);

// One point of the rhythmogram: interval number (1-based), its length, the colour of the
// line segment that ends at it (the status of the interval plotted just before it) and
// its two-line tip.
struct TRhythmogramPoint {
  double Number = 0;
  double Length = 0;
  TIntervalStatus SegmentStatus = TIntervalStatus::Normal;
  QString Tip;
};

// The points of every interval; tipFormatNumber/tipFormatLength are "№ %1" and "RR=%1 мс"
// style texts with one argument each.
std::vector<TRhythmogramPoint> RhythmogramPoints(const TRRList& beats, const QString& numberFormat,
                                                 const QString& lengthFormat);

// Intervals in seconds as the analysis prepares them: unflagged ones, then without those
// outside 0.3 ... 1.7 s and their neighbours (the successor unexamined).
std::vector<double> ScatterSeries(const TRRList& beats);

}  // namespace velmora
