#pragma once

// The band-coloured spectrum with one more spectrum over it as a thin line (another
// estimate of the same density), which can be hidden.

#include <QColor>
#include <QPointF>
#include <QString>
#include <vector>

#include "platform/charts/spectrum_chart.h"

class QCPGraph;

namespace velmora {

class TSpectrumOverlayChart : public TSpectrumChart {
  Q_OBJECT

 public:
  explicit TSpectrumOverlayChart(QWidget* parent = nullptr);
  // The line's points (frequency, value) in frequency order, its colour and legend text.
  void SetOverlay(const std::vector<QPointF>& points, const QColor& color, const QString& name);
  void SetOverlayVisible(bool visible);
  bool OverlayVisible() const;
  int OverlayPointCount() const;

 private:
  QCPGraph* FOverlay = nullptr;
};

}  // namespace velmora
