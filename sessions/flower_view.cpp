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
  // The background fills the margins, so the picture blends into the box.
  const QImage& back = Pictures.Background();
  if (!back.isNull()) {
    const double cover = std::max(double(width()) / back.width(), double(height()) / back.height());
    const QSizeF size(back.width() * cover, back.height() * cover);
    painter.drawImage(
        QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), back);
  }
  const double scale = std::min(double(width()) / stage.width(), double(height()) / stage.height());
  const int w = static_cast<int>(stage.width() * scale);
  const int h = static_cast<int>(stage.height() * scale);
  painter.drawImage(QRect((width() - w) / 2, (height() - h) / 2, w, h), stage);
}

}  // namespace velmora
