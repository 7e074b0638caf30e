#pragma once

// The scatter plot of successive intervals: (RR[i], RR[i+1]) as small squares.

#include <vector>

#include "platform/charts/chart_widget.h"

class QCPGraph;

namespace velmora {

class TScatterChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TScatterChart(QWidget* parent = nullptr);
  // Plots each interval against the next; both axes keep the given range.
  void SetSeries(const std::vector<double>& intervals, double low, double high);
  int PointCount() const;

 private:
  QCPGraph* FPoints = nullptr;
};

}  // namespace velmora
