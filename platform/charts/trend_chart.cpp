/*
 * Builds one off-screen QCustomPlot with two graphs over a shared horizontal axis and paints it
 * into a QImage. The constructor lays out title, axes and legend once; later calls only change
 * texts, points or axis specs. A change of points or specs ends in Rescale, so Render finds both
 * value ranges up to date and has only to size and paint. The plot owns the graphs and layout
 * elements, so left_ and right_ stay valid exactly as long as plot_.
 */
#include "platform/charts/trend_chart.h"

#include <qcustomplot.h>

#include <algorithm>

namespace velmora::charts {
namespace {

constexpr double kFirstSession = 0.5;
constexpr double kLastSession = 6.5;
const QColor kMaroon(128, 0, 0);
const QColor kLeftColour(0, 0, 192);

// The points come back in key order, not in the order they were added, because QCustomPlot keeps a
// graph's data sorted by key.
std::vector<QPointF> Points(const QCPGraph* graph) {
  std::vector<QPointF> points;
  for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
    points.emplace_back(it->key, it->value);
  return points;
}

void StyleGraph(QCPGraph* graph, const QColor& colour) {
  graph->setPen(QPen(colour, 2));
  graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, colour, colour, 7));
  graph->setLineStyle(QCPGraph::lsLine);
}

// An automatic axis spans the data with a margin; a single value or none still gets a
// readable span.
void FitAxis(QCPAxis* axis, const QCPGraph* graph, const TrendAxis& spec) {
  // A fixed range ignores the data, so points beyond Minimum or Maximum fall outside the drawn
  // area.
  if (!spec.Automatic) {
    axis->setRange(spec.Minimum, spec.Maximum);
    return;
  }
  bool found = false;
  // The range covers the graph's whole data, including points whose key lies outside the visible
  // session range.
  const QCPRange range = graph->getValueRange(found);
  if (!found) {
    axis->setRange(0, 1);
    return;
  }
  double low = range.lower;
  double high = range.upper;
  // The margin is a tenth of the span: values from 10 to 30 give an axis from 8 to 32. With one
  // distinct value there is no span, so a tenth of its size is used, but at least 1: 50 gives 45
  // to 55, and 0 gives -1 to 1.
  const double margin = high > low ? (high - low) * 0.1 : std::max(std::abs(high) * 0.1, 1.0);
  axis->setRange(low - margin, high + margin);
}

}  // namespace

TrendChart::TrendChart() : plot_(std::make_unique<QCustomPlot>()) {
  plot_->resize(kWidth, kHeight);
  plot_->setBackground(Qt::white);
  // The axis rectangle starts in row 0; the new row pushes it down to row 1, leaving row 0 for the
  // title and row 2 for the legend.
  plot_->plotLayout()->insertRow(0);
  plot_->plotLayout()->addElement(
      0, 0,
      new QCPTextElement(plot_.get(), QString(), QFont(QStringLiteral("Arial"), 10, QFont::Bold)));
  left_ = plot_->addGraph(plot_->xAxis, plot_->yAxis);
  right_ = plot_->addGraph(plot_->xAxis, plot_->yAxis2);
  StyleGraph(left_, kLeftColour);
  StyleGraph(right_, kMaroon);
  plot_->yAxis2->setVisible(true);
  plot_->yAxis2->setTickLabelColor(kMaroon);
  plot_->yAxis2->setLabelColor(kMaroon);
  plot_->xAxis->setRange(kFirstSession, kLastSession);
  QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
  ticker->setTickStep(1.0);
  // With no scaling strategy the step stays exactly 1 at any width, so the range 0.5 to 6.5 shows
  // the ticks 1 to 6.
  ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
  plot_->xAxis->setTicker(ticker);
  plot_->xAxis->setSubTicks(false);
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis, plot_->yAxis2}) {
    axis->setLabelFont(QFont(QStringLiteral("Arial"), 8));
    axis->setTickLabelFont(QFont(QStringLiteral("Arial"), 8));
  }
  // Legend under the plot, the series side by side.
  plot_->legend->setVisible(true);
  plot_->legend->setFont(QFont(QStringLiteral("Arial"), 8));
  plot_->legend->setFillOrder(QCPLegend::foColumnsFirst);
  plot_->legend->setBorderPen(Qt::NoPen);
  auto* legendRow = new QCPLayoutGrid;
  plot_->plotLayout()->addElement(2, 0, legendRow);
  // The tiny stretch factor leaves nearly all spare height to the axis rectangle.
  plot_->plotLayout()->setRowStretchFactor(2, 0.001);
  // take() releases the legend from its place inside the axis rectangle without deleting it, so
  // that it can move to its own row.
  plot_->axisRect()->insetLayout()->take(plot_->legend);
  // Empty cells on both sides keep the two entries together in the middle.
  legendRow->addElement(0, 0, new QCPLayoutElement(plot_.get()));
  legendRow->addElement(0, 1, plot_->legend);
  legendRow->addElement(0, 2, new QCPLayoutElement(plot_.get()));
  legendRow->setColumnStretchFactors({1, 0.01, 1});
  legendRow->setMargins(QMargins(0, 0, 0, 2));
  plot_->legend->setColumnSpacing(24);
  Rescale();
}

// Defined here, where QCustomPlot is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TrendChart::~TrendChart() = default;

void TrendChart::SetTitle(const QString& title) {
  // The cast relies on the constructor having put the text element in cell (0, 0); a change to the
  // layout rows must keep it there.
  static_cast<QCPTextElement*>(plot_->plotLayout()->element(0, 0))->setText(title);
}

QString TrendChart::Title() const {
  return static_cast<QCPTextElement*>(plot_->plotLayout()->element(0, 0))->text();
}

void TrendChart::SetBottomTitle(const QString& title) {
  plot_->xAxis->setLabel(title);
}

void TrendChart::SetLeft(const QString& seriesTitle, const TrendAxis& axis) {
  left_->setName(seriesTitle);
  leftAxis_ = axis;
  plot_->yAxis->setLabel(axis.Title);
  Rescale();
}

void TrendChart::SetRight(const QString& seriesTitle, const TrendAxis& axis) {
  right_->setName(seriesTitle);
  rightAxis_ = axis;
  plot_->yAxis2->setLabel(axis.Title);
  Rescale();
}

// Only the points go; series names, titles and axis specs stay. An automatic axis returns to 0 to
// 1.
void TrendChart::Clear() {
  left_->data()->clear();
  right_->data()->clear();
  Rescale();
}

void TrendChart::AddLeft(double session, double value) {
  left_->addData(session, value);
  Rescale();
}

void TrendChart::AddRight(double session, double value) {
  right_->addData(session, value);
  Rescale();
}

std::vector<QPointF> TrendChart::LeftPoints() const {
  return Points(left_);
}

std::vector<QPointF> TrendChart::RightPoints() const {
  return Points(right_);
}

void TrendChart::Rescale() const {
  FitAxis(plot_->yAxis, left_, leftAxis_);
  FitAxis(plot_->yAxis2, right_, rightAxis_);
}

QImage TrendChart::Render(QSize size, double pixelRatio) const {
  // At 601 x 297 and a ratio of 2 the image has 1202 x 594 pixels, while the plot is still laid
  // out in 601 x 297 units.
  QImage image((QSizeF(size) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  plot_->resize(size);
  // The legend as wide as its entries, so they stay together under the plot.
  plot_->legend->setMaximumSize(plot_->legend->minimumOuterSizeHint().width(), QWIDGETSIZE_MAX);
  plot_->plotLayout()->setRowSpacing(0);
  {
    QCPPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelRatio, pixelRatio);
    plot_->toPainter(&painter, size.width(), size.height());
  }
  // Set only after painting: QPainter applies an image's own ratio by itself, which would multiply
  // with the scale() above.
  image.setDevicePixelRatio(pixelRatio);
  return image;
}

}  // namespace velmora::charts
