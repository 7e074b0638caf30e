#pragma once

// Channels of a test's own (the game windows and the game read the same suffix from the
// environment), the game's ends of them, and reading record files back.

#include <unistd.h>

#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

#include "acquisition/emulation_clock.h"
#include "acquisition/record_file.h"
#include "exchange/data_exchange.h"
#include "exchange/game_message.h"
#include "platform/sharedmem/named_mutex.h"
#include "platform/sharedmem/shared_memory.h"
#include "tests/support/session_support.h"

namespace velmora::testing {

// Sets the channel suffix for this process (and the games it starts) and removes the
// channels again at the end.
class OwnGameChannels {
 public:
  OwnGameChannels() {
    const std::string suffix = ".t" + std::to_string(getpid());
    setenv("VELMORA_GAME_CHANNELS", suffix.c_str(), 1);
    Remove();
  }
  ~OwnGameChannels() {
    Remove();
    unsetenv("VELMORA_GAME_CHANNELS");
  }

 private:
  static void Remove() {
    for (const char* channel : {kChannelFromGame, kChannelToGame}) {
      const std::string name = GameChannelName(channel);
      SharedMemory::Remove(("mem" + name).c_str());
      NamedMutex::Remove(("mut" + name).c_str());
    }
  }
};

// The game's side: reads what the program sends, writes what the game would.
struct GamePeer {
  GamePeer() {
    FromProgram.Open(GameChannelName(kChannelToGame).c_str());
    ToProgram.Open(GameChannelName(kChannelFromGame).c_str());
  }
  // Every record the program sent since the last call.
  std::vector<std::string> Received() {
    std::vector<uint8_t> batch;
    std::vector<std::string> texts;
    if (FromProgram.Recv(batch)) {
      for (const std::string_view text : RecordTexts(batch)) {
        texts.emplace_back(text);
      }
    }
    return texts;
  }
  TDataExchange FromProgram;
  TDataExchange ToProgram;
};

}  // namespace velmora::testing
