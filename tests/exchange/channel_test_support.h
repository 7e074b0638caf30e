#pragma once

// Unique channel names per test process, and a raw view of a channel's mapping for planting
// exact bytes (a damaged used count, a foreign size field) the way another process could.

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/sharedmem/named_mutex.h"
#include "platform/sharedmem/shared_memory.h"
#include "sessions/exchange/game_message.h"

namespace velmora::testing {

inline std::string UniqueChannel(const std::string& what) {
  return "VelmoraTest." + what + "." + std::to_string(getpid());
}

inline void RemoveChannel(const std::string& channel) {
  SharedMemory::Remove(("mem" + channel).c_str());
  NamedMutex::Remove(("mut" + channel).c_str());
}

// The mapping of `channel`, opened as a second party.
class RawChannel {
 public:
  explicit RawChannel(const std::string& channel) {
    Memory.Open(("mem" + channel).c_str(), kChannelMappingSize);
  }
  uint32_t Field(size_t offset) const {
    uint32_t value = 0;
    std::memcpy(&value, Bytes() + offset, 4);
    return value;
  }
  void SetField(size_t offset, uint32_t value) { std::memcpy(Bytes() + offset, &value, 4); }
  uint8_t* Buffer() { return Bytes() + 8; }
  bool IsOpen() const { return Memory.IsOpen(); }

 private:
  uint8_t* Bytes() const { return static_cast<uint8_t*>(Memory.Data()); }
  SharedMemory Memory;
};

}  // namespace velmora::testing
