#include "platform/charts/spectrum_overlay_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_style.h"

namespace velmora {

TSpectrumOverlayChart::TSpectrumOverlayChart(QWidget* parent) : TSpectrumChart(parent) {
  FOverlay = Plot()->addGraph();
  FOverlay->setAntialiased(true);
  QCPLegend* legend = Plot()->legend;
  legend->setBrush(QColor(255, 255, 255, 220));
  legend->setBorderPen(QPen(kChartAxis));
  legend->setTextColor(kChartText);
  Plot()->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
  SetOverlayVisible(false);
}

void TSpectrumOverlayChart::SetOverlay(const std::vector<QPointF>& points, const QColor& color,
                                       const QString& name) {
  QVector<double> keys;
  QVector<double> values;
  keys.reserve(static_cast<qsizetype>(points.size()));
  values.reserve(static_cast<qsizetype>(points.size()));
  for (const QPointF& p : points) {
    keys << p.x();
    values << p.y();
  }
  FOverlay->setData(keys, values, true);
  FOverlay->setPen(QPen(color, 1.0));
  FOverlay->setName(name);
}

void TSpectrumOverlayChart::SetOverlayVisible(bool visible) {
  FOverlay->setVisible(visible);
  Plot()->legend->setVisible(visible);
}

bool TSpectrumOverlayChart::OverlayVisible() const {
  return FOverlay->visible();
}

int TSpectrumOverlayChart::OverlayPointCount() const {
  return FOverlay->dataCount();
}

}  // namespace velmora
