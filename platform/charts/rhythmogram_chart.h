#pragma once

// The rhythmogram: intervals in order as one line whose segments each take the colour
// given to the point they end at, with a two-line tip per point. A left click in the
// plot reports the interval number under it.

#include <QColor>
#include <QString>
#include <vector>

#include "platform/charts/chart_widget.h"

namespace velmora {

struct TColouredPoint {
  double X = 0;
  double Y = 0;
  QColor SegmentColor;  // of the segment from the previous point to this one
  QString Tip;
};

class TRhythmogramChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TRhythmogramChart(QWidget* parent = nullptr);

  // The points; the bottom axis then runs from 1 to `lastNumber` (0 to 1 without points)
  // and the value axis fits the points.
  void SetPoints(std::vector<TColouredPoint> points, double lastNumber);
  const std::vector<TColouredPoint>& Points() const { return FPoints; }
  // The tip of the point nearest to a pixel column, empty when none is near.
  QString TipAt(const QPoint& pixel) const;
  double PixelToNumber(double x) const;
  double NumberToPixel(double number) const;

 signals:
  void intervalClicked(double number);

 private:
  std::vector<TColouredPoint> FPoints;
};

}  // namespace velmora
