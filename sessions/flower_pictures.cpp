#include "sessions/flower_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace velmora {

QString TFlowerPictures::StageFileName(int number) {
  return QStringLiteral("R%1.png").arg(number, 2, 10, QChar(u'0'));
}

void TFlowerPictures::Load(const QString& folder) {
  GameRoses.clear();
  Missing.clear();
  const QString backFile = folder + QStringLiteral("fon.png");
  if (!GameBack.load(backFile)) {
    GameBack = QImage();
    Missing = QDir::toNativeSeparators(backFile);
    return;
  }
  for (int number = 1;; ++number) {
    QImage stage;
    if (!stage.load(folder + StageFileName(number))) {
      break;
    }
    QImage composed(stage.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(composed.rect(), GameBack);
    painter.drawImage(0, 0, stage);
    painter.end();
    GameRoses.push_back(std::move(composed));
  }
  if (GameRoses.empty()) {
    Missing = QDir::toNativeSeparators(folder + StageFileName(1));
  }
}

}  // namespace velmora
