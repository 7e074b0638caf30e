#pragma once

// The beat sound (`PlayBeatSound`): the settings' "BeepSound" file in "Sounds/", played
// asynchronously; a new beat cuts off a sound still playing. No file set, a missing
// file or no audio device: silence (the window names a missing file once).

#include <QString>
#include <memory>

class QSoundEffect;

namespace velmora {

class TBeatSound {
 public:
  // file: full path; empty when no sound is set.
  explicit TBeatSound(const QString& file = QString());
  ~TBeatSound();
  TBeatSound(const TBeatSound&) = delete;
  TBeatSound& operator=(const TBeatSound&) = delete;

  void SetFile(const QString& file);
  // A file is named but cannot be found: its path; else empty.
  QString MissingFile() const;
  void PlayBeatSound();

 private:
  QString File;
  bool Exists = false;
  std::unique_ptr<QSoundEffect> Effect;  // made at the first beat
};

}  // namespace velmora
