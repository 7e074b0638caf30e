#pragma once

// Small pieces the kit's chart files share: points handed to QCustomPlot as key and value
// vectors, and the legend drawn inside the plot area.

#include <QPointF>
#include <QVector>
#include <Qt>
#include <vector>

class QCustomPlot;

namespace velmora {

struct TKeysValues {
  QVector<double> Keys;
  QVector<double> Values;
};
TKeysValues SplitPoints(const std::vector<QPointF>& points);

// The legend in a corner of the plot area, on a light box in the kit's colours; hidden
// until a chart shows it.
void StyleInsetLegend(QCustomPlot* plot, Qt::Alignment corner);

}  // namespace velmora
