#pragma once

// The flower of the training: the background "fon.png" and the growth stages
// "R01.png", "R02.png", ... of "Pics/", read in order up to the first missing number.
// The stages keep their transparency: the view draws them over the background
// stretched to the whole flower area, so that a screen of any shape shows one seamless
// picture.

#include <QImage>
#include <QString>
#include <vector>

namespace velmora {

class TFlowerPictures {
 public:
  // Loads the pictures of folder (ends with "/"). Without the background or the first
  // stage there is no flower; Problem() then names what is missing.
  void Load(const QString& folder);

  int Stages() const { return static_cast<int>(GameRoses.size()); }
  const QImage& Stage(int index) const { return GameRoses.at(static_cast<std::size_t>(index)); }
  const QImage& Background() const { return GameBack; }
  const QString& Problem() const { return Missing; }

  // "R" + number with at least two digits + ".png".
  static QString StageFileName(int number);

 private:
  QImage GameBack;
  std::vector<QImage> GameRoses;
  QString Missing;
};

}  // namespace velmora
