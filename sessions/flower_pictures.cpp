/*
 * Loads the flower's background and stage images from a folder, leaving no stages when either the
 * background or the first stage fails.
 */
#include "sessions/flower_pictures.h"

#include <QDir>
#include <QFileInfo>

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
    // A gap ends the list: with R01, R02 and R04 present, two stages load.
    if (!stage.load(folder + StageFileName(number))) {
      break;
    }
    GameRoses.push_back(stage.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  if (GameRoses.empty()) {
    Missing = QDir::toNativeSeparators(folder + StageFileName(1));
  }
}

}  // namespace velmora
