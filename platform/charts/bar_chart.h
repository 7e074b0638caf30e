#pragma once

// A chart of a single bar (the latest smoothed RR against its threshold, say).

#include <QColor>

#include "platform/charts/chart_widget.h"

class QCPBars;

namespace velmora {

class TBarChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TBarChart(QWidget* parent = nullptr);

  void SetValue(double value);
  double Value() const;
  void SetBarColor(const QColor& color);

 private:
  QCPBars* bar_;
};

}  // namespace velmora
