#pragma once

// The ECG chart's beat markers: drawing them (marker lines, interval labels, suspicious
// fills) and editing them with the mouse (hover, drag between the neighbours, the popup
// with exclude, include, insert and delete). Edits go to the document, which keeps them
// undoable and recalculates.

#include <QObject>

class QAction;
class QMenu;
class QMouseEvent;
class QPainter;
class QRect;

namespace velmora {

class ReviewDocument;
class TEcgReviewChart;

class TEcgBeatEditor : public QObject {
  Q_OBJECT

 public:
  TEcgBeatEditor(ReviewDocument& document, TEcgReviewChart& chart);

  int MovedRR() const { return FMovedRR; }
  int MenuRR() const { return FMenuRR; }
  int MenuRR1() const { return FMenuRR1; }
  bool IsDown() const { return FIsDown; }
  bool PMVisible() const { return FPMVisible; }
  QMenu* Popup() const { return FMenu; }
  // Forgets the mouse state (another recording).
  void Reset();
  // Pixel column of beat i on the chart now.
  double BeatColumn(int index) const;
  // The first beat within 3 pixels of column x, or -1.
  int BeatNear(double x) const;

  QAction* N1 = nullptr;  // exclude the interval
  QAction* N2 = nullptr;  // include it
  QAction* N3 = nullptr;  // insert a marker
  QAction* N4 = nullptr;  // delete the marker

 private:
  void PaintUnder(QPainter& painter, const QRect& area) const;
  void PaintOver(QPainter& painter, const QRect& area) const;
  void MousePress(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseRelease(QMouseEvent* event);
  // First and one past the last beat whose column can be on screen.
  std::pair<int, int> VisibleBeats() const;

  ReviewDocument& FDocument;
  TEcgReviewChart& FChart;
  QMenu* FMenu = nullptr;
  bool FIsDown = false;
  bool FDragged = false;
  bool FPMVisible = false;
  int FMovedRR = -1;
  int FMenuRR = -1;
  int FMenuRR1 = -1;
  int FXM = 0;
  double FDragOrigin = 0;  // ms
};

}  // namespace velmora
