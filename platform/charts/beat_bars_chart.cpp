/*
 * Keeps a row of bars whose key equals their position in the data, so a bar is reached by index
 * without a search. ResetBars lays out the row first; SetBar then changes heights in place and
 * does nothing while there are no bars. Replots are left to the caller.
 */
#include "platform/charts/beat_bars_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_style.h"

namespace velmora {

TBeatBarsChart::TBeatBarsChart(QWidget* parent) : TChartWidget(parent) {
  QCustomPlot* plot = Plot();
  bars_ = new QCPBars(plot->xAxis, plot->yAxis);
  bars_->setWidth(0.8);
  bars_->setWidthType(QCPBars::wtPlotCoords);
  SetBarColor(kRRLineColor);
  plot->xAxis->grid()->setVisible(false);
}

void TBeatBarsChart::SetKeyRange(double min, double max) {
  // Half a unit more at each end keeps the outer bars whole: 0 to 9 becomes -0.5 to 9.5, and
  // KeyMax takes the half off again.
  Plot()->xAxis->setRange(min - 0.5, max + 0.5);
}

double TBeatBarsChart::KeyMax() const {
  return Plot()->xAxis->range().upper - 0.5;
}

void TBeatBarsChart::ResetBars(int count) {
  // A negative count gives no bars.
  QVector<double> keys(std::max(count, 0));
  QVector<double> values(keys.size(), 0.0);
  for (int i = 0; i < keys.size(); ++i) {
    keys[i] = i;
  }
  bars_->setData(keys, values, true);
}

int TBeatBarsChart::BarCount() const {
  return bars_->data()->size();
}

void TBeatBarsChart::SetBar(int index, double value) {
  if (index < 0 || index >= BarCount()) {
    return;
  }
  (bars_->data()->begin() + index)->value = value;
}

double TBeatBarsChart::BarAt(int index) const {
  if (index < 0 || index >= BarCount()) {
    return 0;
  }
  return (bars_->data()->constBegin() + index)->value;
}

void TBeatBarsChart::SetBarColor(const QColor& color) {
  bars_->setPen(Qt::NoPen);
  bars_->setBrush(color);
}

}  // namespace velmora
