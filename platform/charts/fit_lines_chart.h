#pragma once

// Points with straight lines fitted over parts of them (log-log fluctuation plots and the
// like), each line named in a legend in its own colour.

#include <QColor>
#include <QPointF>
#include <QString>
#include <vector>

#include "platform/charts/chart_widget.h"

class QCPGraph;

namespace velmora {

struct TFitLineSegment {
  QPointF From;
  QPointF To;
  QColor Color;
  QString Name;  // legend text
};

class TFitLinesChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TFitLinesChart(QWidget* parent = nullptr);
  // Points and lines together; both axes are fitted to them with a small margin.
  void SetData(const std::vector<QPointF>& points, const std::vector<TFitLineSegment>& lines);
  int PointCount() const;
  int LineCount() const;

 private:
  QCPGraph* FPoints = nullptr;
  std::vector<QCPGraph*> FLines;
};

}  // namespace velmora
