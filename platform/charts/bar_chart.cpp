/*
 * Shows one number as a single bar at key 0, replacing the data point on each change; no setter
 * repaints, so the caller asks for a replot.
 */
#include "platform/charts/bar_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_style.h"

namespace velmora {

TBarChart::TBarChart(QWidget* parent) : TChartWidget(parent) {
  QCustomPlot* plot = Plot();
  bar_ = new QCPBars(plot->xAxis, plot->yAxis);
  bar_->setWidth(0.7);
  bar_->setWidthType(QCPBars::wtPlotCoords);
  SetBarColor(kRRLineColor);
  // The bar is 0.7 wide in axis units and covers -0.35 to 0.35, which leaves 0.15 free at either
  // side.
  plot->xAxis->setRange(-0.5, 0.5);
  plot->xAxis->setTicks(false);
  plot->xAxis->setTickLabels(false);
  plot->xAxis->grid()->setVisible(false);
  SetValue(0);
}

void TBarChart::SetValue(double value) {
  bar_->setData(QVector<double>{0.0}, QVector<double>{value}, true);
}

double TBarChart::Value() const {
  return bar_->data()->isEmpty() ? 0.0 : bar_->data()->constBegin()->value;
}

void TBarChart::SetBarColor(const QColor& color) {
  bar_->setPen(QPen(color.darker(115), 1));
  bar_->setBrush(color);
}

}  // namespace velmora
