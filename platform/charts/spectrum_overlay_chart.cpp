/*
 * Adds a plain graph to the band-coloured spectrum, sharing its axes. The line and legend start
 * hidden, and filling the overlay does not show it; SetOverlayVisible does.
 */
#include "platform/charts/spectrum_overlay_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_data.h"

namespace velmora {

TSpectrumOverlayChart::TSpectrumOverlayChart(QWidget* parent) : TSpectrumChart(parent) {
  FOverlay = Plot()->addGraph();
  FOverlay->setAntialiased(true);
  StyleInsetLegend(Plot(), Qt::AlignTop | Qt::AlignRight);
  SetOverlayVisible(false);
}

void TSpectrumOverlayChart::SetOverlay(const std::vector<QPointF>& points, const QColor& color,
                                       const QString& name) {
  const TKeysValues data = SplitPoints(points);
  // The final true promises sorted keys and skips sorting, so the points must come in frequency
  // order.
  FOverlay->setData(data.Keys, data.Values, true);
  FOverlay->setPen(QPen(color, 1.0));
  FOverlay->setName(name);
}

void TSpectrumOverlayChart::SetOverlayVisible(bool visible) {
  FOverlay->setVisible(visible);
  // Switched with the line, so no legend stays behind without it.
  Plot()->legend->setVisible(visible);
}

bool TSpectrumOverlayChart::OverlayVisible() const {
  return FOverlay->visible();
}

int TSpectrumOverlayChart::OverlayPointCount() const {
  return FOverlay->dataCount();
}

}  // namespace velmora
