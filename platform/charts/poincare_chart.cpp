#include "platform/charts/poincare_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_data.h"
#include "platform/charts/chart_style.h"

namespace velmora {
namespace {

QCPCurve* AddCurve(QCustomPlot* plot, const QPen& pen) {
  auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
  curve->setPen(pen);
  curve->setAntialiased(true);
  return curve;
}

void SetCurve(QCPCurve* curve, const std::vector<QPointF>& points) {
  const TKeysValues data = SplitPoints(points);
  curve->setData(data.Keys, data.Values);
}

}  // namespace

TPoincareChart::TPoincareChart(QWidget* parent) : TChartWidget(parent) {
  FPoints = Plot()->addGraph();
  FPoints->setLineStyle(QCPGraph::lsNone);
  QColor point = kEcgLineColor;
  point.setAlpha(110);  // dense clouds of a long recording stay readable
  FPoints->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, point, point, 3));
  FPoints->setAdaptiveSampling(false);  // points are not ordered by their key
  // Tens of thousands of small discs: smoothing them costs more than it shows.
  FPoints->setAntialiasedScatters(false);
  FPoints->removeFromLegend();
  FOutline = AddCurve(Plot(), QPen(kBeatMarkerColor, 2));
  FOutline->removeFromLegend();
  FAcross = AddCurve(Plot(), QPen(kThresholdColor, 2.6));
  FAlong = AddCurve(Plot(), QPen(kRRLineColor.darker(120), 2.6));
  StyleInsetLegend(Plot(), Qt::AlignTop | Qt::AlignLeft);
  // The plot area need not be square: the horizontal range widens around the centre so
  // that one millisecond has the same length on both axes.
  // The ranges use the plot area of the last layout; when the new layout changed its
  // shape, one more replot follows with the right one.
  connect(Plot(), &QCustomPlot::beforeReplot, this, &TPoincareChart::KeepEqualScale);
  connect(Plot(), &QCustomPlot::afterLayout, this, [this] {
    const QRect rect = Plot()->axisRect()->rect();
    if (rect.size() != FLaidOut && rect.width() > 0 && rect.height() > 0) {
      Plot()->replot(QCustomPlot::rpQueuedReplot);
    }
  });
}

void TPoincareChart::SetPoints(const std::vector<QPointF>& points, double low, double high) {
  const TKeysValues data = SplitPoints(points);
  FPoints->setData(data.Keys, data.Values, true);
  FLow = low;
  FHigh = high > low ? high : low + 1;
  Plot()->xAxis->setRange(FLow, FHigh);
  Plot()->yAxis->setRange(FLow, FHigh);
}

void TPoincareChart::SetEllipse(const std::vector<QPointF>& outline,
                                const std::vector<QPointF>& axisAcross,
                                const std::vector<QPointF>& axisAlong, const QString& acrossName,
                                const QString& alongName) {
  std::vector<QPointF> closed = outline;
  if (!closed.empty()) {
    closed.push_back(closed.front());
  }
  SetCurve(FOutline, closed);
  SetCurve(FAcross, axisAcross);
  SetCurve(FAlong, axisAlong);
  FAcross->setName(acrossName);
  FAlong->setName(alongName);
  Plot()->legend->setVisible(!acrossName.isEmpty() && !axisAcross.empty());
}

int TPoincareChart::PointCount() const {
  return FPoints->dataCount();
}

int TPoincareChart::EllipsePointCount() const {
  return FOutline->dataCount();
}

void TPoincareChart::KeepEqualScale() {
  QCPAxisRect* rect = Plot()->axisRect();
  FLaidOut = rect->rect().size();
  if (rect->width() <= 0 || rect->height() <= 0) {
    return;
  }
  // The value range stays as set; the wider side of the plot area shows more of the
  // other axis, so the whole set range is always visible.
  const double span = FHigh - FLow;
  const double centre = (FHigh + FLow) / 2;
  const double ratio = static_cast<double>(rect->width()) / rect->height();
  if (ratio >= 1) {
    Plot()->yAxis->setRange(FLow, FHigh);
    Plot()->xAxis->setRange(centre - span * ratio / 2, centre + span * ratio / 2);
  } else {
    Plot()->xAxis->setRange(FLow, FHigh);
    Plot()->yAxis->setRange(centre - span / ratio / 2, centre + span / ratio / 2);
  }
}

}  // namespace velmora
