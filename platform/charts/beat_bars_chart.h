#pragma once

// A rhythmogram of fixed bars, one per beat: the pulse-sensor windows fill bar after bar
// with each beat's RR interval and start a new page when the last bar is passed. The bars
// sit at keys 0, 1, 2 ...; the key range is the "time axis" of the page.

#include <QColor>

#include "platform/charts/chart_widget.h"

class QCPBars;

namespace velmora {

class TBeatBarsChart : public TChartWidget {
  Q_OBJECT

 public:
  explicit TBeatBarsChart(QWidget* parent = nullptr);

  // The key axis spans min .. max (bars outside it are not shown).
  void SetKeyRange(double min, double max);
  double KeyMax() const;
  // `count` bars of height 0 at keys 0 .. count - 1.
  void ResetBars(int count);
  int BarCount() const;
  // Sets bar `index` (ignored outside 0 .. BarCount() - 1).
  void SetBar(int index, double value);
  double BarAt(int index) const;
  void SetBarColor(const QColor& color);

 private:
  QCPBars* bars_;
};

}  // namespace velmora
