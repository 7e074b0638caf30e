/*
 * Gives a plot the shared fonts, pens and colours, and an axis its time labels. StylePlot works on
 * the bottom and left axes and hides the opposite two; UseTimeTicker is a separate step for axes
 * whose coordinates are days.
 */
#include "platform/charts/chart_style.h"

#include <qcustomplot.h>
#include <QApplication>

#include "platform/charts/time_axis.h"

namespace velmora {
namespace {

// Labels of a time axis held in days.
class TTimeTicker : public QCPAxisTicker {
 protected:
  double getTickStep(const QCPRange& range) override {
    // The step follows from the visible span and the wanted tick count, so it is worked out anew
    // as the range changes.
    return TimeTickStepDays(range.size(), tickCount());
  }
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    // Locale, number format and precision of the axis have no effect on these labels.
    return FormatTimeLabel(tick);
  }
};

void StyleAxis(QCPAxis* axis) {
  const QPen axisPen(kChartAxis, 1);
  axis->setBasePen(axisPen);
  axis->setTickPen(axisPen);
  axis->setSubTickPen(axisPen);
  axis->setTickLabelColor(kChartText);
  axis->setLabelColor(kChartText);
  QFont font = QApplication::font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  axis->setTickLabelFont(font);
  axis->setLabelFont(font);
  axis->grid()->setPen(QPen(kChartGrid, 1));
  axis->grid()->setSubGridVisible(false);
  axis->grid()->setZeroLinePen(QPen(kChartAxis.lighter(130), 1));
}

}  // namespace

QFont TitleFont() {
  QFont font = QApplication::font();
  font.setBold(true);
  return font;
}

void StylePlot(QCustomPlot* plot) {
  plot->setBackground(Qt::white);
  plot->axisRect()->setBackground(Qt::white);
  for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
    StyleAxis(axis);
  }
  plot->xAxis2->setVisible(false);
  plot->yAxis2->setVisible(false);
}

void UseTimeTicker(QCPAxis* axis) {
  // The axis shares ownership of the ticker, and each call makes a new one, so settings on an
  // earlier ticker are lost.
  axis->setTicker(QSharedPointer<QCPAxisTicker>(new TTimeTicker));
}

}  // namespace velmora
