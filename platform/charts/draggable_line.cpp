/*
 * Follows the plot's mouse signals to let a horizontal line be dragged. A left press near the line
 * starts the drag, moves set the value, and the left release ends it and emits DragFinished. The
 * value is kept nowhere but in the line's own points; SetValue neither emits nor repaints.
 */
#include "platform/charts/draggable_line.h"

#include <qcustomplot.h>

#include "platform/charts/chart_widget.h"

namespace velmora {
namespace {
constexpr double kGrabPixels = 6;
}

// The chart is the parent of this object and the plot owns the line item, so nothing is deleted
// here.
TDraggableLine::TDraggableLine(TChartWidget* chart, const QColor& color)
    : QObject(chart), chart_(chart), line_(new QCPItemStraightLine(chart->Plot())) {
  line_->setPen(QPen(color, 2, Qt::DashLine));
  line_->setSelectable(false);
  line_->point1->setCoords(0, 0);
  // The item runs endlessly through its two points: their keys need only differ, and equal heights
  // keep it level.
  line_->point2->setCoords(1, 0);
  QCustomPlot* plot = chart->Plot();
  // Without tracking, moves arrive only while a button is down and the hover cursor would not
  // change.
  plot->setMouseTracking(true);
  connect(plot, &QCustomPlot::mousePress, this, &TDraggableLine::Press);
  connect(plot, &QCustomPlot::mouseMove, this, &TDraggableLine::Move);
  connect(plot, &QCustomPlot::mouseRelease, this, &TDraggableLine::Release);
}

void TDraggableLine::SetValue(double value) {
  line_->point1->setCoords(0, value);
  line_->point2->setCoords(1, value);
}

double TDraggableLine::Value() const {
  return line_->point1->coords().y();
}

void TDraggableLine::SetVisible(bool visible) {
  line_->setVisible(visible);
}

bool TDraggableLine::IsVisible() const {
  return line_->visible();
}

bool TDraggableLine::IsNear(double y) const {
  // Compared in pixels, so the grab zone is the same at any value range: a line at pixel 200 is
  // grabbed from 194 to 206.
  const double lineY = chart_->Plot()->yAxis->coordToPixel(Value());
  return IsVisible() && std::abs(lineY - y) <= kGrabPixels;
}

void TDraggableLine::Press(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && IsNear(event->position().y())) {
    dragging_ = true;
  }
}

void TDraggableLine::Move(QMouseEvent* event) {
  QCustomPlot* plot = chart_->Plot();
  if (dragging_) {
    SetValue(plot->yAxis->pixelToCoord(event->position().y()));
    plot->replot(QCustomPlot::rpQueuedReplot);
  } else if (event->buttons() == Qt::NoButton) {
    // Only one line per chart sets the cursor, the one under the mouse.
    if (IsNear(event->position().y())) {
      plot->setCursor(Qt::SizeVerCursor);
    } else if (plot->cursor().shape() == Qt::SizeVerCursor) {
      plot->unsetCursor();
    }
  }
}

void TDraggableLine::Release(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    emit DragFinished(Value());
  }
}

}  // namespace velmora
