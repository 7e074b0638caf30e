/*
 * Fills the area under a spectrum piece by piece in the colours of its points. The chart holds the
 * points and a layerable in the plot reads them by reference at each replot, so SetPoints needs no
 * further wiring. It neither replots nor touches the axes; the frequency axis is set separately.
 */
#include "platform/charts/spectrum_chart.h"

#include <qcustomplot.h>

namespace velmora {
namespace {

class TBandArea : public QCPLayerable {
 public:
  TBandArea(QCustomPlot* plot, const std::vector<TSpectrumPoint>& points)
      : QCPLayerable(plot), FPoints(points) {}

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
    painter->setAntialiasing(true);
  }
  QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }
  void draw(QCPPainter* painter) override {
    QCPAxis* x = mParentPlot->xAxis;
    QCPAxis* y = mParentPlot->yAxis;
    const double base = y->coordToPixel(0);
    // Writing i + 1 < size() keeps empty and one-point spectra out of the loop; size() - 1 would
    // wrap around at zero.
    for (std::size_t i = 0; i + 1 < FPoints.size(); ++i) {
      const TSpectrumPoint& a = FPoints[i];
      const TSpectrumPoint& b = FPoints[i + 1];
      const QPointF pa(x->coordToPixel(a.Frequency), y->coordToPixel(a.Power));
      const QPointF pb(x->coordToPixel(b.Frequency), y->coordToPixel(b.Power));
      // The stretch up to a point takes that point's band, as area series colour it.
      QColor fill = b.Color;
      fill.setAlpha(170);
      painter->setPen(Qt::NoPen);
      painter->setBrush(fill);
      // A trapezium from the zero line up to both points, using their pixel positions.
      painter->drawPolygon(QPolygonF{QPointF(pa.x(), base), pa, pb, QPointF(pb.x(), base)});
      painter->setPen(QPen(b.Color.darker(140), 1.2));
      painter->drawLine(pa, pb);
    }
  }

 private:
  const std::vector<TSpectrumPoint>& FPoints;
};

}  // namespace

TSpectrumChart::TSpectrumChart(QWidget* parent) : TChartWidget(parent) {
  new TBandArea(Plot(), FPoints);
  SetFrequencyAxis(0.41, 0.05);
}

void TSpectrumChart::SetPoints(std::vector<TSpectrumPoint> points) {
  FPoints = std::move(points);
}

void TSpectrumChart::SetFrequencyAxis(double maximum, double step) {
  auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
  ticker->setTickStep(step);
  // Keeps the given step exactly, whatever the tick count: the constructor's 0.41 and 0.05 give
  // ticks from 0 to 0.40.
  ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
  Plot()->xAxis->setTicker(ticker);
  Plot()->xAxis->setRange(0, maximum);
}

}  // namespace velmora
