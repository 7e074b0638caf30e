#pragma once

// The game window's channel ends and its texts.

#include <QString>

#include "exchange/data_exchange.h"

namespace velmora {

// The channel ends of a game window, opened when the window is created at program start and
// closed when it is destroyed: `DataReader` on "ZIZ.DataFromGame", `DataWriter` on
// "ZIZ.DataToGame". A channel that cannot be opened stays closed. The channels are the
// program's: a damaged one (left by an earlier run, or broken by a peer) is set up afresh.
struct TGameChannels {
  TGameChannels();
  // Opens both ends again, repairing damaged ones (before a game starts); false when either
  // is still unusable.
  bool Reopen();
  TDataExchange DataReader;
  TDataExchange DataWriter;
};

// "tf.common.game_start_error" with the game file filled in.
QString GameStartErrorText(const QString& gameFile);

// "tf.common.game_channel_error" with the reason filled in.
QString GameChannelErrorText(const QString& reason);

}  // namespace velmora
