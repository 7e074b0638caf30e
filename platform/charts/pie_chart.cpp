/*
 * Paints a pie with title, labels and optional legend through QPainter. The setters store their
 * value and call update(), so painting happens later in paintEvent. Both paintEvent and
 * RenderToImage lay a white ground and hand over to Draw, which cuts the title and then the legend
 * off a shrinking rectangle and fits the pie into what remains. Copying takes the image path at
 * the widget's current size.
 */
#include "platform/charts/pie_chart.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QtMath>

#include "platform/charts/chart_style.h"

namespace velmora {

TPieChart::TPieChart(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 160);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu can live on the stack because exec() blocks until it closes.
    QMenu menu(this);
    menu.addAction(tr("Copy"), this, &TPieChart::CopyToClipboard);
    menu.exec(mapToGlobal(at));
  });
}

void TPieChart::SetTitle(const QString& title) {
  FTitle = title;
  update();
}

void TPieChart::SetSlices(std::vector<TPieSlice> slices) {
  FSlices = std::move(slices);
  update();
}

void TPieChart::SetLegendVisible(bool visible) {
  FLegend = visible;
  update();
}

QImage TPieChart::RenderToImage(const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be filled before Draw, which paints no
  // background.
  image.fill(Qt::white);
  QPainter painter(&image);
  Draw(painter, QRect(QPoint(0, 0), size));
  return image;
}

void TPieChart::CopyToClipboard() {
  if (QClipboard* clipboard = QApplication::clipboard()) {
    clipboard->setImage(RenderToImage(size()));
  }
}

void TPieChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  Draw(painter, rect());
}

void TPieChart::Draw(QPainter& painter, const QRect& area) const {
  painter.setRenderHint(QPainter::Antialiasing);
  QRect rest = area.adjusted(8, 6, -8, -6);
  painter.setFont(TitleFont());
  painter.setPen(kChartText);
  const int titleHeight = painter.fontMetrics().height() + 6;
  painter.drawText(QRect(rest.left(), rest.top(), rest.width(), titleHeight),
                   Qt::AlignHCenter | Qt::AlignTop, FTitle);
  rest.setTop(rest.top() + titleHeight);

  QFont font = painter.font();
  font.setBold(false);
  font.setPointSizeF(font.pointSizeF() * 0.85);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.height() + 4;
  if (FLegend && !FSlices.empty()) {
    const int legendHeight = lineHeight * static_cast<int>(FSlices.size());
    // The legend is anchored to the bottom, one row per slice, and its height is taken off `rest`
    // below so the pie cannot run into it.
    int y = rest.bottom() - legendHeight + 2;
    for (const TPieSlice& slice : FSlices) {
      const QRect box(rest.left() + 4, y + 3, 12, 12);
      painter.setPen(slice.Color.darker(130));
      painter.setBrush(slice.Color);
      painter.drawRect(box);
      painter.setPen(kChartText);
      painter.drawText(QPoint(box.right() + 6, y + metrics.ascent() + 2), slice.Label);
      y += lineHeight;
    }
    rest.setBottom(rest.bottom() - legendHeight - 4);
  }

  double total = 0;
  for (const TPieSlice& slice : FSlices) {
    // Negative values count as zero: 3, -1 and 1 total 4 and span 270, 0 and 90 degrees. With no
    // positive value the title and legend remain and the pie is left out, which also avoids
    // dividing by zero.
    total += std::max(0.0, slice.Value);
  }
  if (total <= 0) {
    return;
  }
  // Room for the labels on either side.
  const int labelWidth = [&] {
    int w = 0;
    for (const TPieSlice& slice : FSlices) {
      w = std::max(w, metrics.horizontalAdvance(slice.Label));
    }
    // Covers the 10 pixel leader line and the 3 pixel gap before the text.
    return w + 14;
  }();
  // With 300 x 200 left, labelWidth 50 and lineHeight 20, this gives min(200, 160) = 160. The
  // floor of 20 keeps a pie visible in a cramped area.
  const int diameter =
      std::max(20, std::min(rest.width() - 2 * labelWidth, rest.height() - 2 * lineHeight));
  const QRectF pie(rest.center().x() - diameter / 2.0, rest.center().y() - diameter / 2.0, diameter,
                   diameter);
  double angle = 90.0;  // from the top, clockwise
  for (const TPieSlice& slice : FSlices) {
    const double span = -360.0 * std::max(0.0, slice.Value) / total;
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(slice.Color);
    // drawPie counts in sixteenths of a degree, negative spans running clockwise: a first slice of
    // a quarter starts at 1440 and spans -1440.
    painter.drawPie(pie, qRound(angle * 16), qRound(span * 16));
    const double middle = qDegreesToRadians(angle + span / 2);
    const QPointF centre = pie.center();
    const double r = diameter / 2.0;
    // The sine is subtracted because pixel rows grow downwards while angles grow
    // counter-clockwise.
    const QPointF edge(centre.x() + r * std::cos(middle), centre.y() - r * std::sin(middle));
    const QPointF out(centre.x() + (r + 10) * std::cos(middle),
                      centre.y() - (r + 10) * std::sin(middle));
    painter.setPen(QPen(kChartAxis, 1));
    painter.drawLine(edge, out);
    const bool right = out.x() >= centre.x();
    const int width = metrics.horizontalAdvance(slice.Label);
    // On the left half the text is moved back by its own width, so it ends beside the leader line
    // instead of crossing the pie.
    const QPointF text(right ? out.x() + 3 : out.x() - 3 - width, out.y() + metrics.ascent() / 2.0);
    painter.setPen(kChartText);
    painter.drawText(text, slice.Label);
    angle += span;
  }
}

}  // namespace velmora
