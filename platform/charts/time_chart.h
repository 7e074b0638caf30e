#pragma once

// A chart over a time axis held in days and shown "nn:ss.zzz": line and point series
// fed point by point (the ECG sweep, the RR curve, R-wave markers, a newest-value dot).

#include <QColor>
#include <vector>

#include "platform/charts/chart_widget.h"

class QCPGraph;

namespace velmora {

class TTimeChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TTimeChart(QWidget* parent = nullptr);

  // New series; the result names it in the calls below.
  int AddLine(const QColor& color, double width = 1.5);
  int AddPoints(const QColor& color, double size = 7);

  // Appends a point; keys grow with time, so appending stays cheap.
  void Append(int series, double tDays, double value);
  // The series becomes this one point.
  void SetOnlyPoint(int series, double tDays, double value);
  void Clear(int series);
  // Keeps only the newest point of the series.
  void KeepLast(int series);
  int Count(int series) const;
  // Key and value of point i (0 = oldest).
  double KeyAt(int series, int i) const;
  double ValueAt(int series, int i) const;

  void SetTimeRange(double minDays, double widthDays);
  double TimeMin() const;
  double TimeMax() const;

 protected:
  // Fewer time labels on narrow charts, so that "nn:ss.zzz" never overlaps.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCPGraph* Graph(int series) const;
  std::vector<QCPGraph*> graphs_;
};

}  // namespace velmora
