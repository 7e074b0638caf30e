/*
 * Plots a set of points and the line segments laid over them, and fits both axes to all of it.
 * SetData replaces everything: the point graph is kept and refilled, while each line is a graph of
 * its own, removed and created anew. FLines tracks those graphs, which the plot owns.
 */
#include "platform/charts/fit_lines_chart.h"

#include <qcustomplot.h>

#include <algorithm>

#include "platform/charts/chart_data.h"
#include "platform/charts/chart_style.h"

namespace velmora {
namespace {

QCPRange Padded(double low, double high) {
  // 0 to 10 becomes -0.6 to 10.6; when all values are equal a span of 1 stands in, so 3 becomes
  // 2.94 to 3.06.
  const double span = high > low ? high - low : 1.0;
  return {low - span * 0.06, high + span * 0.06};
}

}  // namespace

TFitLinesChart::TFitLinesChart(QWidget* parent) : TChartWidget(parent) {
  FPoints = Plot()->addGraph();
  FPoints->setLineStyle(QCPGraph::lsNone);
  FPoints->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, kEcgLineColor, Qt::white, 5));
  FPoints->removeFromLegend();
  // Fluctuation curves rise to the right: the lower right corner stays free of points.
  StyleInsetLegend(Plot(), Qt::AlignBottom | Qt::AlignRight);
}

void TFitLinesChart::SetData(const std::vector<QPointF>& points,
                             const std::vector<TFitLineSegment>& lines) {
  QVector<double> keys;
  QVector<double> values;
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  bool any = false;
  auto extend = [&](const QPointF& p) {
    // The first point sets all four limits; starting from the zeros would stretch the axes to the
    // origin.
    if (!any) {
      xLow = xHigh = p.x();
      yLow = yHigh = p.y();
      any = true;
    }
    xLow = std::min(xLow, p.x());
    xHigh = std::max(xHigh, p.x());
    yLow = std::min(yLow, p.y());
    yHigh = std::max(yHigh, p.y());
  };
  for (const QPointF& p : points) {
    keys << p.x();
    values << p.y();
    extend(p);
  }
  FPoints->setData(keys, values);

  for (QCPGraph* graph : FLines) {
    Plot()->removeGraph(graph);
  }
  // removeGraph deleted these graphs, so the pointers must go before new ones are added.
  FLines.clear();
  for (const TFitLineSegment& line : lines) {
    QCPGraph* graph = Plot()->addGraph();
    graph->setPen(QPen(line.Color, 2.2));
    graph->setName(line.Name);
    graph->setData({line.From.x(), line.To.x()}, {line.From.y(), line.To.y()});
    extend(line.From);
    extend(line.To);
    FLines.push_back(graph);
  }
  Plot()->legend->setVisible(!FLines.empty());
  // Without points and lines the axes keep their last ranges.
  if (any) {
    Plot()->xAxis->setRange(Padded(xLow, xHigh));
    Plot()->yAxis->setRange(Padded(yLow, yHigh));
  }
}

int TFitLinesChart::PointCount() const {
  return FPoints->dataCount();
}

int TFitLinesChart::LineCount() const {
  return static_cast<int>(FLines.size());
}

}  // namespace velmora
