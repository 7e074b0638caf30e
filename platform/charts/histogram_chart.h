#pragma once

// The interval histogram: bars across their bins over coloured bands, with a legend of
// the bands under the chart.

#include <QColor>
#include <QString>
#include <vector>

#include "platform/charts/chart_widget.h"

class QCPBars;

namespace velmora {

struct THistogramBand {
  double From = 0;
  double To = 0;
  QColor Color;  // with its transparency
};

struct TLegendEntry {
  QColor Color;
  QString Text;
};

class THistogramChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit THistogramChart(QWidget* parent = nullptr);

  // Bars of `width` whose left edges are `starts`.
  void SetBars(const std::vector<double>& starts, const std::vector<double>& heights, double width);
  int BarCount() const;
  void SetBands(const std::vector<THistogramBand>& bands);
  void SetLegend(const std::vector<TLegendEntry>& entries);
  void SetKeyAxis(double from, double to, double step);

 private:
  QCPBars* FBars = nullptr;
};

}  // namespace velmora
