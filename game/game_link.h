#pragma once

// The game's side of the two channels: it reads what Velmora sends on "ZIZ.DataToGame"
// (its set-up, every beat, the request to quit) and writes to "ZIZ.DataFromGame". Velmora
// acts on the first record of each batch only, so the game sends a message only once
// Velmora has taken the one before.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/data_exchange.h"

namespace velmora::game {

struct TIncoming {
  std::optional<std::string> PlayerAnsi;  // CONTROL.PLAYER, in the code page
  std::vector<double> Beats;              // ZIZ.RR1 values, ms
  bool Exit = false;                      // SYS.EXIT = 1
};

// What the lines of all records in `batch` tell the game; damaged records end the batch.
TIncoming ParseIncoming(std::span<const uint8_t> batch);

class TGameLink {
 public:
  // Opens both channel ends; false when either could not be opened.
  bool Open();
  bool IsOpen() const { return FromVelmora.IsOpen() && ToVelmora.IsOpen(); }
  TIncoming Poll();
  // Sends `message` when Velmora has taken everything sent before; false: try later.
  bool TrySend(std::string_view message);
  // Sends at once, whatever is pending (the farewell when the player closes the game).
  void SendNow(std::string_view message) { ToVelmora.Send(message); }

 private:
  TDataExchange FromVelmora;
  TDataExchange ToVelmora;
  std::vector<uint8_t> Received;
};

}  // namespace velmora::game
