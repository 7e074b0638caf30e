#pragma once

// The Poincaré plot: each interval against the next as small points, an ellipse and its
// two axes drawn over them, both axes on one range and one scale (a 45° line stays 45°).

#include <QPointF>
#include <QSize>
#include <vector>

#include "platform/charts/chart_widget.h"

class QCPCurve;
class QCPGraph;

namespace velmora {

class TPoincareChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TPoincareChart(QWidget* parent = nullptr);
  // The points (x = RR[n], y = RR[n+1]) and the range both axes cover at least.
  void SetPoints(const std::vector<QPointF>& points, double low, double high);
  // The outline (closed by the chart) and the two axes, each a segment, with their
  // legend texts; empty: none.
  void SetEllipse(const std::vector<QPointF>& outline, const std::vector<QPointF>& axisAcross,
                  const std::vector<QPointF>& axisAlong, const QString& acrossName = {},
                  const QString& alongName = {});
  int PointCount() const;
  int EllipsePointCount() const;

 private:
  void KeepEqualScale();

  QCPGraph* FPoints = nullptr;
  QCPCurve* FOutline = nullptr;
  QCPCurve* FAcross = nullptr;
  QCPCurve* FAlong = nullptr;
  double FLow = 0;
  double FHigh = 1;
  QSize FLaidOut;  // plot area the ranges were last fitted to
};

}  // namespace velmora
