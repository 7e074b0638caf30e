/*
 * Opens the two game channels together and builds the error texts for a failed game start or
 * channel.
 */
#include "sessions/game_channels.h"

#include <QDir>

#include "exchange/game_message.h"
#include "sessions/core/training_common.h"

namespace velmora {

TGameChannels::TGameChannels() {
  Reopen();
}

bool TGameChannels::Reopen() {
  // Both results are stored first so that the writer is opened even when the reader fails.
  const bool reader =
      DataReader.Open(GameChannelName(kChannelFromGame).c_str(), TDamagedChannel::Repair);
  const bool writer =
      DataWriter.Open(GameChannelName(kChannelToGame).c_str(), TDamagedChannel::Repair);
  return reader && writer;
}

QString GameStartErrorText(const QString& gameFile) {
  QString text = TrainingTexts().GameStartError;
  const QString path = QDir::toNativeSeparators(gameFile);
  // The text may mark the path's place with %s or with %1.
  return text.contains(QStringLiteral("%s")) ? text.replace(QStringLiteral("%s"), path)
                                             : text.arg(path);
}

QString GameChannelErrorText(const QString& reason) {
  return TrainingTexts().GameChannelError.arg(reason);
}

}  // namespace velmora
