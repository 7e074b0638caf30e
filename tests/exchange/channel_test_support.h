#pragma once

// Unique channel names per test process, and a raw view of a channel's mapping for planting
// exact bytes (a damaged used count, a foreign size field) the way another process could.

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <cstdint>
#include <cstring>
#include <string>

#include "exchange/game_message.h"
#include "platform/sharedmem/named_mutex.h"
#include "platform/sharedmem/shared_memory.h"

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

// A child process that takes the named mutexes `names` and tells through a pipe; it then holds
// them until killed, or dies at once without releasing them (`dieHolding`). -1 on failure.
inline pid_t SpawnMutexHolder(const std::vector<std::string>& names, bool dieHolding) {
  int ready[2];
  if (pipe(ready) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    std::vector<NamedMutex> mutexes(names.size());
    char byte = 1;
    for (size_t i = 0; i < names.size(); ++i) {
      if (!mutexes[i].Open(names[i].c_str()) ||
          !Holds(mutexes[i].Lock(std::chrono::milliseconds(1000)))) {
        byte = 0;
      }
    }
    (void)!write(ready[1], &byte, 1);
    if (dieHolding || byte == 0) {
      _exit(0);
    }
    pause();
    _exit(0);
  }
  char byte = 0;
  close(ready[1]);
  (void)!read(ready[0], &byte, 1);
  close(ready[0]);
  return byte == 1 ? child : -1;
}

}  // namespace velmora::testing
