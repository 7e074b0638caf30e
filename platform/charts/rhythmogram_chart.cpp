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
    auto begin = first == FPoints.begin() ? first : first - 1;
    const auto end = std::upper_bound(begin, FPoints.end(), x->range().upper + 1,
                                      [](double v, const TColouredPoint& p) { return v < p.X; });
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
        colour = std::next(it) != FPoints.end() ? std::next(it)->SegmentColor : it->SegmentColor;
        continue;
      }
      if (it->SegmentColor != colour) {
        flush();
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
  const std::vector<TColouredPoint>& FPoints;
};

}  // namespace

TRhythmogramChart::TRhythmogramChart(QWidget* parent) : TChartWidget(parent) {
  new TColouredLine(Plot(), FPoints);
  Plot()->setMouseTracking(true);
  connect(Plot(), &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && Plot()->axisRect()->rect().contains(event->pos())) {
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
  Plot()->xAxis->setRange(1, std::max(lastNumber, 2.0));
  double low = FPoints.front().Y;
  double high = low;
  for (const TColouredPoint& p : FPoints) {
    low = std::min(low, p.Y);
    high = std::max(high, p.Y);
  }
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
  if (it == FPoints.end() || it->X != number || std::abs(NumberToPixel(it->X) - pixel.x()) > 6) {
    return {};
  }
  return it->Tip;
}

}  // namespace velmora
