/*
 * Draws bars of equal width over coloured vertical bands, with a legend in a row below the axes.
 * Bars, bands, legend and key axis are set independently and in any order, each call replacing
 * what it set before. The bands are plot items and the legend entries are graphs, and their
 * setters clear all items or all graphs of the plot, so anything else added as either would vanish
 * too.
 */
#include "platform/charts/histogram_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_style.h"

namespace velmora {

THistogramChart::THistogramChart(QWidget* parent) : TChartWidget(parent) {
  QCustomPlot* plot = Plot();
  FBars = new QCPBars(plot->xAxis, plot->yAxis);
  FBars->setPen(QPen(QColor(0x2b, 0x4f, 0x7a), 1));
  FBars->setBrush(QColor(0x4f, 0x86, 0xc6));
  FBars->setWidthType(QCPBars::wtPlotCoords);
  FBars->removeFromLegend();

  plot->legend->setVisible(true);
  plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  plot->legend->setBorderPen(Qt::NoPen);
  plot->legend->setBrush(Qt::NoBrush);
  // The legend in a row of its own under the axes, so it never covers a bar.
  auto* row = new QCPLayoutGrid;
  plot->plotLayout()->addElement(plot->plotLayout()->rowCount(), 0, row);
  // Takes the legend out of the inset layout without deleting it, so that the new row can hold it.
  plot->axisRect()->insetLayout()->take(plot->legend);
  row->addElement(0, 0, plot->legend);
  row->setMargins(QMargins(0, 0, 0, 6));
  // The tiny stretch factor leaves nearly all the spare height to the plot.
  plot->plotLayout()->setRowStretchFactor(plot->plotLayout()->rowCount() - 1, 0.001);
  plot->legend->setMaximumSize(QWIDGETSIZE_MAX, 30);
  SetKeyAxis(350, 1750, 50);
  plot->yAxis->setRange(0, 1);
}

void THistogramChart::SetBars(const std::vector<double>& starts, const std::vector<double>& heights,
                              double width) {
  QVector<double> keys;
  QVector<double> values;
  for (std::size_t i = 0; i < starts.size() && i < heights.size(); ++i) {
    // QCPBars centres a bar on its key: a bin from 800 with width 50 gets key 825 and covers 800
    // to 850.
    keys << starts[i] + width / 2;
    values << heights[i];
  }
  FBars->setWidth(width);
  FBars->setData(keys, values, true);
}

int THistogramChart::BarCount() const {
  return FBars->dataCount();
}

void THistogramChart::SetBands(const std::vector<THistogramBand>& bands) {
  QCustomPlot* plot = Plot();
  plot->clearItems();
  for (const THistogramBand& band : bands) {
    auto* rect = new QCPItemRect(plot);
    rect->setLayer(QStringLiteral("background"));
    rect->setClipToAxisRect(true);
    rect->topLeft->setTypeX(QCPItemPosition::ptPlotCoords);
    // Heights are fractions of the axis rectangle, 0 at its top and 1 at its bottom, so a band
    // fills the full height whatever the value range.
    rect->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
    rect->bottomRight->setTypeX(QCPItemPosition::ptPlotCoords);
    rect->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
    rect->topLeft->setCoords(band.From, 0);
    rect->bottomRight->setCoords(band.To, 1);
    rect->setPen(Qt::NoPen);
    rect->setBrush(band.Color);
  }
}

void THistogramChart::SetLegend(const std::vector<TLegendEntry>& entries) {
  QCustomPlot* plot = Plot();
  // Legend entries come from invisible graphs that carry only a name and a colour.
  for (int i = plot->graphCount() - 1; i >= 0; --i) {
    // Removing from the end leaves the indexes still to be visited unchanged.
    plot->removeGraph(i);
  }
  for (const TLegendEntry& entry : entries) {
    QCPGraph* graph = plot->addGraph();
    graph->setName(entry.Text);
    graph->setPen(Qt::NoPen);
    graph->setLineStyle(QCPGraph::lsNone);
    QColor solid = entry.Color;
    // A translucent band colour is made opaque so that its small legend square stays readable.
    solid.setAlpha(255);
    graph->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssSquare, solid.darker(120), solid, 12));
  }
}

void THistogramChart::SetKeyAxis(double from, double to, double step) {
  auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
  ticker->setTickStep(step);
  // Keeps the step exactly as given instead of adapting it to the range: 350 to 1750 by 50 gives
  // 29 ticks, whose labels are turned upright to fit.
  ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
  Plot()->xAxis->setTicker(ticker);
  Plot()->xAxis->setRange(from, to);
  Plot()->xAxis->setTickLabelRotation(-90);
}

}  // namespace velmora
