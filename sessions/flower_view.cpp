/*
 * Paints the current growth stage over its background; SetStage asks for a repaint only when the
 * index changes. The pictures are held by reference, so they must outlive the view.
 */
#include "sessions/flower_view.h"

#include <QPainter>
#include <algorithm>

#include "sessions/flower_pictures.h"

namespace velmora {

TFlowerView::TFlowerView(const TFlowerPictures& pictures, QWidget* parent)
    : QWidget(parent), Pictures(pictures) {
  setObjectName(QStringLiteral("PaintBox1"));
  setMinimumSize(200, 150);
}

void TFlowerView::SetStage(int index) {
  if (index != Index) {
    Index = index;
    update();
  }
}

void TFlowerView::paintEvent(QPaintEvent*) {
  if (Index < 0 || Index >= Pictures.Stages()) {
    return;  // no flower: the area stays empty
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QImage& stage = Pictures.Stage(Index);
  painter.drawImage(rect(), Pictures.Background());
  // The smaller ratio keeps the whole stage visible: a 400x400 stage in an 800x600 box scales by
  // 1.5 to 600x600 at x 100, y 0.
  const double scale = std::min(double(width()) / stage.width(), double(height()) / stage.height());
  const int w = static_cast<int>(stage.width() * scale);
  const int h = static_cast<int>(stage.height() * scale);
  painter.drawImage(QRect((width() - w) / 2, (height() - h) / 2, w, h), stage);
}

}  // namespace velmora
