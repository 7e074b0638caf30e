/*
 * Draws a line of individually coloured segments and links pixels to interval numbers for clicks
 * and tips. The chart owns the point vector; a layerable inside the plot reads it by reference at
 * each replot and chooses between polylines and one stroke per pixel column, depending on how
 * dense the visible points are. SetPoints replaces the vector and fits the axes but does not
 * replot. Points must be sorted by X, since both drawing and tip lookup use binary search.
 */
#include "platform/charts/rhythmogram_chart.h"

#include <qcustomplot.h>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "platform/charts/chart_style.h"

namespace velmora {
namespace {

// Draws the visible segments, consecutive ones of one colour as a single polyline.
class TColouredLine : public QCPLayerable {
 public:
  // Keeps a reference, not a copy, so points set later are picked up without telling this object;
  // the vector must outlive the drawing.
  TColouredLine(QCustomPlot* plot, const std::vector<TColouredPoint>& points)
      : QCPLayerable(plot), FPoints(points) {}

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
    painter->setAntialiasing(true);
  }
  QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }
  void draw(QCPPainter* painter) override {
    if (FPoints.empty()) {
      return;
    }
    QCPAxis* x = mParentPlot->xAxis;
    QCPAxis* y = mParentPlot->yAxis;
    const auto first = std::lower_bound(FPoints.begin(), FPoints.end(), x->range().lower - 1,
                                        [](const TColouredPoint& p, double v) { return p.X < v; });
    // One point further back, so that the segment entering from the left is drawn too. With points
    // at whole numbers and a visible range of 10 to 20, the points 8 to 21 are taken; clipRect
    // cuts off the excess.
    auto begin = first == FPoints.begin() ? first : first - 1;
    const auto end = std::upper_bound(begin, FPoints.end(), x->range().upper + 1,
                                      [](double v, const TColouredPoint& p) { return v < p.X; });
    const auto count = std::distance(begin, end);
    const QRect area = mParentPlot->axisRect()->rect();
    // Above two points per pixel a polyline only overdraws itself: an area 800 pixels wide
    // switches to columns from 1601 points.
    if (count > 2 * std::max(1, area.width())) {
      DrawColumns(painter, begin, end, area);
      return;
    }
    QPolygonF run;
    QColor colour;
    auto flush = [&] {
      if (run.size() > 1) {
        painter->setPen(QPen(colour, 1.6));
        painter->drawPolyline(run);
      }
    };
    for (auto it = begin; it != end; ++it) {
      const QPointF point(x->coordToPixel(it->X), y->coordToPixel(it->Y));
      if (it == begin) {
        run << point;
        // A point's colour belongs to the segment ending at it. The first point's segment is not
        // drawn, so the run starts with the colour of the next point.
        colour = std::next(it) != FPoints.end() ? std::next(it)->SegmentColor : it->SegmentColor;
        continue;
      }
      if (it->SegmentColor != colour) {
        flush();
        // The new run starts at the last point of the old one, otherwise a gap would open at each
        // colour change. For end colours red, red, blue after P0, the runs are P0-P1-P2 and P2-P3.
        const QPointF last = run.back();
        run.clear();
        run << last;
        colour = it->SegmentColor;
      }
      run << point;
    }
    flush();
    // Small dots at the points when few enough are visible to tell apart.
    if (std::distance(begin, end) < 200) {
      painter->setPen(Qt::NoPen);
      for (auto it = begin; it != end; ++it) {
        painter->setBrush(it->SegmentColor.darker(130));
        painter->drawEllipse(QPointF(x->coordToPixel(it->X), y->coordToPixel(it->Y)), 2, 2);
      }
    }
  }

 private:
  using Iterator = std::vector<TColouredPoint>::const_iterator;

  // Far more points than pixel columns: one vertical stroke per column from its lowest to
  // its highest value, joined to the next column, in the column's most telling colour
  // (a coloured segment wins over the plain one), so long recordings draw in
  // milliseconds and no flagged interval disappears.
  void DrawColumns(QCPPainter* painter, Iterator begin, Iterator end, const QRect& area) const {
    QCPAxis* x = mParentPlot->xAxis;
    QCPAxis* y = mParentPlot->yAxis;
    painter->setAntialiasing(false);
    const int left = area.left();
    const int width = area.width() + 1;
    // The infinities let the first value in a column set both bounds; an invalid colour marks a
    // column that received no point.
    std::vector<double> low(static_cast<std::size_t>(width), INFINITY);
    std::vector<double> high(static_cast<std::size_t>(width), -INFINITY);
    std::vector<QColor> colour(static_cast<std::size_t>(width));
    const QColor plain = begin->SegmentColor;
    for (auto it = begin; it != end; ++it) {
      const int column = static_cast<int>(x->coordToPixel(it->X)) - left;
      // Drops the extra points taken beyond the edges, which would index outside the vectors.
      if (column < 0 || column >= width) {
        continue;
      }
      const auto c = static_cast<std::size_t>(column);
      low[c] = std::min(low[c], it->Y);
      high[c] = std::max(high[c], it->Y);
      if (!colour[c].isValid() || (colour[c] == plain && it->SegmentColor != plain)) {
        colour[c] = it->SegmentColor;
      }
    }
    double lastY = NAN;
    for (int c = 0; c < width; ++c) {
      const auto i = static_cast<std::size_t>(c);
      if (!colour[i].isValid()) {
        continue;
      }
      double top = y->coordToPixel(high[i]);
      double bottom = y->coordToPixel(low[i]);
      if (!std::isnan(lastY)) {
        // Stretches the stroke to the previous column's middle so the line stays connected: after
        // a middle at pixel 110, a column covering 130 to 140 is drawn from 110 to 140. Larger
        // values have smaller pixel rows, hence min for the top.
        top = std::min(top, lastY);
        bottom = std::max(bottom, lastY);
      }
      painter->setPen(QPen(colour[i], 1));
      painter->drawLine(QPointF(left + c, top), QPointF(left + c, bottom));
      lastY = y->coordToPixel((low[i] + high[i]) / 2);
    }
  }

  const std::vector<TColouredPoint>& FPoints;
};

}  // namespace

TRhythmogramChart::TRhythmogramChart(QWidget* parent) : TChartWidget(parent) {
  // The plot is the layerable's QObject parent and deletes it, so no pointer is kept.
  new TColouredLine(Plot(), FPoints);
  Plot()->setMouseTracking(true);
  connect(Plot(), &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && Plot()->axisRect()->rect().contains(event->pos())) {
      // The signal carries the unrounded axis position, such as 12.4; a receiver that needs a
      // whole interval number has to round it.
      emit intervalClicked(PixelToNumber(event->pos().x()));
    }
  });
  connect(Plot(), &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
    const QString tip = TipAt(event->pos());
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(event->globalPosition().toPoint(), tip, Plot());
    }
  });
  SetPoints({}, 0);
}

void TRhythmogramChart::SetPoints(std::vector<TColouredPoint> points, double lastNumber) {
  FPoints = std::move(points);
  if (FPoints.empty()) {
    Plot()->xAxis->setRange(0, 1);
    Plot()->yAxis->setRange(0, 1);
    return;
  }
  // At least 2 as upper end, so a single point does not give a range of zero width.
  Plot()->xAxis->setRange(1, std::max(lastNumber, 2.0));
  double low = FPoints.front().Y;
  double high = low;
  for (const TColouredPoint& p : FPoints) {
    low = std::min(low, p.Y);
    high = std::max(high, p.Y);
  }
  // 8 % of the spread but no less than 10: values from 600 to 1000 show 568 to 1032, and a flat
  // line at 800 shows 790 to 810 rather than an empty range.
  const double margin = std::max(10.0, (high - low) * 0.08);
  Plot()->yAxis->setRange(low - margin, high + margin);
}

double TRhythmogramChart::PixelToNumber(double x) const {
  return Plot()->xAxis->pixelToCoord(x);
}

double TRhythmogramChart::NumberToPixel(double number) const {
  return Plot()->xAxis->coordToPixel(number);
}

QString TRhythmogramChart::TipAt(const QPoint& pixel) const {
  if (FPoints.empty() || !Plot()->axisRect()->rect().contains(pixel)) {
    return {};
  }
  const double number = std::round(PixelToNumber(pixel.x()));
  const auto it = std::lower_bound(FPoints.begin(), FPoints.end(), number,
                                   [](const TColouredPoint& p, double v) { return p.X < v; });
  // The lookup needs an X equal to the rounded number, so tips work for points at whole numbers.
  // At 10 pixels per interval, a cursor at 12.4 is 4 pixels from point 12 and gets its tip; at 20
  // pixels per interval it is 8 away and gets none.
  if (it == FPoints.end() || it->X != number || std::abs(NumberToPixel(it->X) - pixel.x()) > 6) {
    return {};
  }
  return it->Tip;
}

}  // namespace velmora
