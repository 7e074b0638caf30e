/*
 * Draws the recording as one graph and lets two painter hooks draw beneath and above it. Callers
 * speak in seconds; the axis holds days, so times are converted on the way in and out. The hooks
 * live in layer items that the constructor creates and the setters find again by layer. Setters do
 * not repaint; a full repaint comes from the base class, and RepaintOverlay redraws just the
 * markers.
 */
#include "platform/charts/ecg_review_chart.h"

#include <qcustomplot.h>

#include "platform/charts/chart_style.h"
#include "platform/charts/time_axis.h"

namespace velmora {
namespace {

// Draws whatever the review paints, clipped to the axis rectangle.
class THookLayerable : public QCPLayerable {
 public:
  THookLayerable(QCustomPlot* plot, const QString& layer) : QCPLayerable(plot, layer) {}
  TEcgReviewChart::PaintHook Hook;

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
    painter->setAntialiasing(false);
  }
  // The painter is clipped to this rectangle, so a hook cannot draw over the axis labels.
  QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }
  void draw(QCPPainter* painter) override {
    // Calling an empty std::function would throw, and until a hook is set there is none.
    if (Hook) {
      Hook(*painter, mParentPlot->axisRect()->rect());
    }
  }
};

}  // namespace

TEcgReviewChart::TEcgReviewChart(QWidget* parent) : TChartWidget(parent) {
  QCustomPlot* plot = Plot();
  // Layers are painted in order: the underlay comes right after the background and so below the
  // grid and the line, the markers right after the line's layer.
  plot->addLayer(QStringLiteral("underlay"), plot->layer(QStringLiteral("background")),
                 QCustomPlot::limAbove);
  plot->addLayer(QStringLiteral("markers"), plot->layer(QStringLiteral("main")),
                 QCustomPlot::limAbove);
  // A buffered layer has a paint buffer of its own; without it RepaintOverlay would have to redraw
  // the whole plot, ECG line included.
  plot->layer(QStringLiteral("markers"))->setMode(QCPLayer::lmBuffered);
  // The pointers need not be kept, as the plot is the parent of both items.
  new THookLayerable(plot, QStringLiteral("underlay"));
  new THookLayerable(plot, QStringLiteral("markers"));
  FLine = plot->addGraph();
  FLine->setPen(QPen(kEcgLineColor, 1));
  FLine->setAdaptiveSampling(true);
  UseTimeTicker(plot->xAxis);
  SetWindow(0, 10);
  SetAmplitude(-800, 800);

  connect(plot, &QCustomPlot::mousePress, this, &TEcgReviewChart::mousePressed);
  connect(plot, &QCustomPlot::mouseMove, this, &TEcgReviewChart::mouseMoved);
  connect(plot, &QCustomPlot::mouseRelease, this, &TEcgReviewChart::mouseReleased);
  plot->setMouseTracking(true);
  // The right button opens the review's beat menu, not the copy menu.
  plot->setContextMenuPolicy(Qt::PreventContextMenu);
}

void TEcgReviewChart::SetSamples(const std::vector<double>& seconds,
                                 const std::vector<double>& values) {
  // With vectors of unequal length the surplus of the longer one is dropped.
  QVector<QCPGraphData> data(static_cast<qsizetype>(std::min(seconds.size(), values.size())));
  for (qsizetype i = 0; i < data.size(); ++i) {
    data[i] = QCPGraphData(SecondsToDays(seconds[static_cast<std::size_t>(i)]),
                           values[static_cast<std::size_t>(i)]);
  }
  // The flag says the data are already sorted by time, so nothing sorts them here; the graph finds
  // its visible part by binary search and needs that order.
  FLine->data()->set(data, true);
}

void TEcgReviewChart::ClearSamples() {
  FLine->data()->clear();
}

void TEcgReviewChart::SetWindow(double startSeconds, double widthSeconds) {
  QCPAxis* axis = Plot()->xAxis;
  axis->setRange(SecondsToDays(startSeconds), SecondsToDays(startSeconds + widthSeconds));
  auto ticker = axis->ticker();
  ticker->setTickStepStrategy(QCPAxisTicker::tssReadability);
  ticker->setTickCount(10);
}

void TEcgReviewChart::SetAmplitude(double bottom, double top) {
  QCPAxis* axis = Plot()->yAxis;
  // An axis needs a span above zero: 5 and 5 become 5 to 5.1.
  if (bottom == top) {
    top = bottom + 0.1;
  }
  // The range itself always runs upwards and the flag carries the direction: 800 to -800 is stored
  // as -800 to 800, reversed.
  axis->setRangeReversed(bottom > top);
  axis->setRange(std::min(bottom, top), std::max(bottom, top));
}

void TEcgReviewChart::SetUnderlay(PaintHook hook) {
  for (QCPLayerable* item : Plot()->layer(QStringLiteral("underlay"))->children()) {
    if (auto* hookItem = dynamic_cast<THookLayerable*>(item)) {
      // The hook is kept and runs at later repaints, so whatever it captures by reference must
      // live until it is replaced or the chart is gone.
      hookItem->Hook = hook;
    }
  }
}

void TEcgReviewChart::SetOverlay(PaintHook hook) {
  for (QCPLayerable* item : Plot()->layer(QStringLiteral("markers"))->children()) {
    if (auto* hookItem = dynamic_cast<THookLayerable*>(item)) {
      hookItem->Hook = hook;
    }
  }
}

double TEcgReviewChart::TimeToPixel(double seconds) const {
  return Plot()->xAxis->coordToPixel(SecondsToDays(seconds));
}

double TEcgReviewChart::PixelToTime(double x) const {
  return DaysToSeconds(Plot()->xAxis->pixelToCoord(x));
}

QRect TEcgReviewChart::PlotArea() const {
  return Plot()->axisRect()->rect();
}

void TEcgReviewChart::RepaintOverlay() {
  Plot()->layer(QStringLiteral("markers"))->replot();
}

}  // namespace velmora
