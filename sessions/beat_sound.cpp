/*
 * Plays a sound file on demand; SetFile checks once whether the file exists, and later beats rely
 * on that result.
 */
#include "sessions/beat_sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace velmora {

TBeatSound::TBeatSound(const QString& file) {
  SetFile(file);
}

TBeatSound::~TBeatSound() = default;

void TBeatSound::SetFile(const QString& file) {
  // Only an unchanged name with a player already made skips the check; otherwise the file is
  // looked up again.
  if (file == File && Effect) {
    return;
  }
  File = file;
  Exists = !file.isEmpty() && QFileInfo(file).isFile();
  Effect.reset();
}

QString TBeatSound::MissingFile() const {
  return !File.isEmpty() && !Exists ? File : QString();
}

void TBeatSound::PlayBeatSound() {
  if (!Exists) {
    return;
  }
  if (!Effect) {
    Effect = std::make_unique<QSoundEffect>();
    Effect->setSource(QUrl::fromLocalFile(File));
  }
  Effect->stop();
  Effect->play();
}

}  // namespace velmora
