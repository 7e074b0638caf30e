/*
 * Connects the game to its two channels. Poll empties the incoming one and ParseIncoming folds all
 * its records into a single TIncoming, while TrySend holds a message back until the outgoing
 * channel is empty.
 */
#include "game/game_link.h"

#include <charconv>

#include "exchange/game_message.h"

namespace velmora::game {

TIncoming ParseIncoming(std::span<const uint8_t> batch) {
  TIncoming incoming;
  for (const std::string_view text : RecordTexts(batch)) {
    for (const TScriptLine& line : ParseScript(text)) {
      if (line.Name == kPlayerName) {
        // The last name in a batch wins, whereas beats add up in order.
        incoming.PlayerAnsi = line.Value;
      } else if (line.Name == kRRName) {
        double rr = 0;
        const char* end = line.Value.data() + line.Value.size();
        const auto [at, error] = std::from_chars(line.Value.data(), end, rr);
        // The whole value must be a number: "812" is taken, "812;" is not.
        if (error == std::errc() && at == end && rr > 0) {
          incoming.Beats.push_back(rr);
        }
      } else if (line.Name == kExitName && line.Value == "1") {
        incoming.Exit = true;
      }
    }
  }
  return incoming;
}

bool TGameLink::Open() {
  // Both ends are tried even if the first fails.
  const bool reader = FromVelmora.Open(GameChannelName(kChannelToGame).c_str());
  const bool writer = ToVelmora.Open(GameChannelName(kChannelFromGame).c_str());
  return reader && writer;
}

TIncoming TGameLink::Poll() {
  // Recv appends, so old bytes would be parsed again.
  Received.clear();
  if (!FromVelmora.Recv(Received)) {
    return {};
  }
  return ParseIncoming(Received);
}

bool TGameLink::TrySend(std::string_view message) {
  const std::optional<uint32_t> pending = ToVelmora.Pending();
  if (!pending || *pending != 0) {
    return false;
  }
  return ToVelmora.Send(message);
}

}  // namespace velmora::game
