#pragma once

// The power spectrum as an area under the line, each stretch filled in the colour of its
// frequency band.

#include <QColor>
#include <vector>

#include "platform/charts/chart_widget.h"

namespace velmora {

struct TSpectrumPoint {
  double Frequency = 0;
  double Power = 0;
  QColor Color;
};

class TSpectrumChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TSpectrumChart(QWidget* parent = nullptr);
  // The points in frequency order; the axes are set by the caller.
  void SetPoints(std::vector<TSpectrumPoint> points);
  const std::vector<TSpectrumPoint>& Points() const { return FPoints; }
  void SetFrequencyAxis(double maximum, double step);

 private:
  std::vector<TSpectrumPoint> FPoints;
};

}  // namespace velmora
