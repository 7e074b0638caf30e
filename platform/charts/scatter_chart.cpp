#include "platform/charts/scatter_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_style.h"

namespace velmora {

TScatterChart::TScatterChart(QWidget* parent) : TChartWidget(parent) {
  FPoints = Plot()->addGraph();
  FPoints->setLineStyle(QCPGraph::lsNone);
  FPoints->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssSquare, kEcgLineColor, kEcgLineColor, 3));
  // Points are not ordered by their key: no sorting assumptions.
  FPoints->setAdaptiveSampling(false);
  // The plot sits in a narrow column beside the rhythmogram: five labels such as "1,25"
  // run into each other there, three do not.
  Plot()->xAxis->ticker()->setTickCount(3);
}

void TScatterChart::SetSeries(const std::vector<double>& intervals, double low, double high) {
  QVector<double> keys;
  QVector<double> values;
  for (std::size_t i = 0; i + 1 < intervals.size(); ++i) {
    keys << intervals[i];
    values << intervals[i + 1];
  }
  FPoints->setData(keys, values);
  Plot()->xAxis->setRange(low, high);
  Plot()->yAxis->setRange(low, high);
}

int TScatterChart::PointCount() const {
  return FPoints->dataCount();
}

}  // namespace velmora
