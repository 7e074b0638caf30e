/*
 * Holds what a game session window needs outside its template: opening the two channel ends, the
 * error texts, the launch and the check of the game on every tick. HandleGame turns the state of
 * the process and the engine's messages into one TGameTick for the window to act on. StartGame
 * reports a failed launch through a callback, so the caller decides how the error is shown.
 */
#include "sessions/game_session_window.h"

#include <QDir>
#include <QMessageBox>

#include "exchange/game_message.h"
#include "sessions/core/training_common.h"

namespace velmora {

TGameChannels::TGameChannels() {
  Reopen();
}

bool TGameChannels::Reopen() {
  // Both results are taken before they are combined, so a failed reader does not keep the writer
  // from being opened.
  const bool reader =
      DataReader.Open(GameChannelName(kChannelFromGame).c_str(), TDamagedChannel::Repair);
  const bool writer =
      DataWriter.Open(GameChannelName(kChannelToGame).c_str(), TDamagedChannel::Repair);
  return reader && writer;
}

QString GameStartErrorText(const QString& gameFile) {
  QString text = TrainingTexts().GameStartError;
  const QString path = QDir::toNativeSeparators(gameFile);
  // The text may mark the place with "%s" or with "%1"; arg() fills the second form.
  return text.contains(QStringLiteral("%s")) ? text.replace(QStringLiteral("%s"), path)
                                             : text.arg(path);
}

QString GameChannelErrorText(const QString& reason) {
  return TrainingTexts().GameChannelError.arg(reason);
}

namespace game_window {

TGameTick HandleGame(QWidget* window, TGameEngine& engine, const TGameLauncher& game) {
  // Comes before the messages: once the process has ended, whatever it still left in the channel
  // is not handled.
  if (engine.IsGameRunning && !game.IsRunning()) {
    engine.GameEnded();
    return TGameTick::Close;
  }
  const TGameMessages messages = engine.HandleMessages();
  if (messages.ChannelLost) {
    return TGameTick::ChannelLost;
  }
  if (messages.Close) {
    // The program comes back to the front as the game leaves.
    if (QWidget* main = window->parentWidget()) {
      main->window()->raise();
      main->window()->activateWindow();
    }
    return TGameTick::Close;
  }
  return TGameTick::Go;
}

bool StartGame(TGameLauncher& game, const QString& programFolder, const QStringList& arguments,
               const std::function<void(const QString&)>& showError) {
  if (game.Start(programFolder, arguments)) {
    return true;
  }
  showError(GameStartErrorText(TGameLauncher::GameFile(programFolder)));
  return false;
}

void ShowStartErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, parent->windowTitle(), text, QMessageBox::Cancel, parent);
  box.exec();
}

}  // namespace game_window

}  // namespace velmora
