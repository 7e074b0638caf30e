/*
 * Converts points to the separate key and value vectors QCustomPlot takes, keeping their order,
 * and styles the legend inside the plot.
 */
#include "platform/charts/chart_data.h"

#include <qcustomplot.h>

#include "platform/charts/chart_style.h"

namespace velmora {

TKeysValues SplitPoints(const std::vector<QPointF>& points) {
  TKeysValues split;
  split.Keys.reserve(static_cast<qsizetype>(points.size()));
  split.Values.reserve(static_cast<qsizetype>(points.size()));
  for (const QPointF& p : points) {
    split.Keys << p.x();
    split.Values << p.y();
  }
  return split;
}

void StyleInsetLegend(QCustomPlot* plot, Qt::Alignment corner) {
  QCPLegend* legend = plot->legend;
  legend->setBrush(QColor(255, 255, 255, 220));
  legend->setBorderPen(QPen(kChartAxis));
  legend->setTextColor(kChartText);
  // Index 0 is the legend, which QCustomPlot itself puts into the inset layout of its first axis
  // rectangle.
  plot->axisRect()->insetLayout()->setInsetAlignment(0, corner);
  legend->setVisible(false);
}

}  // namespace velmora
