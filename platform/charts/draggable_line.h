#pragma once

// A horizontal line across a chart that the operator drags up or down with the mouse
// (a feedback threshold, say). It reports the value where the drag ended.

#include <QColor>
#include <QObject>

class QCPItemStraightLine;
class QMouseEvent;

namespace velmora {

class TChartWidget;

class TDraggableLine : public QObject {
  Q_OBJECT

 public:
  TDraggableLine(TChartWidget* chart, const QColor& color);

  void SetValue(double value);
  double Value() const;
  void SetVisible(bool visible);
  bool IsVisible() const;
  // Whether a press at pixel height y (in the plot) grabs the line.
  bool IsNear(double y) const;

 signals:
  void DragFinished(double value);

 private:
  void Press(QMouseEvent* event);
  void Move(QMouseEvent* event);
  void Release(QMouseEvent* event);

  TChartWidget* chart_;
  QCPItemStraightLine* line_;
  bool dragging_ = false;
};

}  // namespace velmora
