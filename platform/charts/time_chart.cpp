/*
 * Keeps several series on one time axis measured in days. AddLine and AddPoints each create a
 * graph and return its index, which the other calls take as the series handle. Changes to data or
 * range do not replot here.
 */
#include "platform/charts/time_chart.h"

#include <qcustomplot.h>

#include <algorithm>

#include "platform/charts/chart_style.h"

namespace velmora {

TTimeChart::TTimeChart(QWidget* parent) : TChartWidget(parent) {
  UseTimeTicker(Plot()->xAxis);
}

void TTimeChart::resizeEvent(QResizeEvent* event) {
  TChartWidget::resizeEvent(event);
  // About 85 pixels per label, between 2 and 10 labels: a width of 600 asks for 7.
  Plot()->xAxis->ticker()->setTickCount(std::clamp(width() / 85, 2, 10));
}

int TTimeChart::AddLine(const QColor& color, double width) {
  QCPGraph* graph = Plot()->addGraph();
  graph->setPen(QPen(color, width));
  graph->setAdaptiveSampling(true);
  graphs_.push_back(graph);
  return static_cast<int>(graphs_.size()) - 1;
}

int TTimeChart::AddPoints(const QColor& color, double size) {
  QCPGraph* graph = Plot()->addGraph();
  graph->setLineStyle(QCPGraph::lsNone);
  graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, color, color, size));
  graphs_.push_back(graph);
  return static_cast<int>(graphs_.size()) - 1;
}

QCPGraph* TTimeChart::Graph(int series) const {
  // at() throws std::out_of_range for an unknown index; a negative one turns into a huge value and
  // is caught as well.
  return graphs_.at(static_cast<std::size_t>(series));
}

void TTimeChart::Append(int series, double tDays, double value) {
  // The graph stores its data sorted by time, so a late value is inserted in its place.
  Graph(series)->addData(tDays, value);
}

void TTimeChart::SetOnlyPoint(int series, double tDays, double value) {
  QCPGraph* graph = Graph(series);
  graph->data()->clear();
  graph->addData(tDays, value);
}

void TTimeChart::Clear(int series) {
  Graph(series)->data()->clear();
}

void TTimeChart::KeepLast(int series) {
  QCPGraph* graph = Graph(series);
  const int n = graph->data()->size();
  if (n > 1) {
    // Must be a copy, since clear() invalidates what the iterator points to. Being sorted, the
    // last entry is the latest in time, not necessarily the last appended.
    const QCPGraphData last = *(graph->data()->constEnd() - 1);
    graph->data()->clear();
    graph->data()->add(last);
  }
}

int TTimeChart::Count(int series) const {
  return Graph(series)->data()->size();
}

double TTimeChart::KeyAt(int series, int i) const {
  // `i` counts in time order and must lie between 0 and Count(series) - 1.
  return (Graph(series)->data()->constBegin() + i)->key;
}

double TTimeChart::ValueAt(int series, int i) const {
  return (Graph(series)->data()->constBegin() + i)->value;
}

void TTimeChart::SetTimeRange(double minDays, double widthDays) {
  // The second argument is a width, not an end time.
  Plot()->xAxis->setRange(minDays, minDays + widthDays);
}

double TTimeChart::TimeMin() const {
  return Plot()->xAxis->range().lower;
}

double TTimeChart::TimeMax() const {
  return Plot()->xAxis->range().upper;
}

}  // namespace velmora
