#pragma once

// One end of a game channel: a named shared-memory mapping guarded by a named mutex, both
// shared by the program and the game. The mapping starts with its total size (offset 0) and
// the number of buffer bytes in use (offset 4); records follow from offset 8 (see
// game_message.h). Every access to the fields and the buffer happens while holding the
// channel's mutex, and every wait for it is bounded: a game that hangs while holding it
// costs a tick at most the wait, never the program.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/sharedmem/named_mutex.h"
#include "platform/sharedmem/shared_memory.h"

namespace velmora {

class TDataExchange {
 public:
  // A wait for the channel's mutex; a tick polls and sends a few times, well under 100 ms.
  static constexpr std::chrono::milliseconds kDefaultWait{10};

  TDataExchange() = default;
  ~TDataExchange() { Close(); }
  TDataExchange(const TDataExchange&) = delete;
  TDataExchange& operator=(const TDataExchange&) = delete;

  // Opens the channel `objectName` ("ZIZ.DataToGame"): the mapping "mem" + name and the
  // mutex "mut" + name, created by the first opener. False (channel closed) when either
  // cannot be had or the mapping's size field is unusable.
  bool Open(const char* objectName);
  void Close();
  bool IsOpen() const { return pMem != nullptr; }

  // Sets the used count to 0. False when closed, busy or abandoned.
  bool Clear();
  // Appends every pending byte (the raw records) to `MS` and empties the channel. True when
  // data were taken; false when closed, empty, busy, abandoned or damaged (a used count
  // beyond the buffer, which is left alone).
  bool Recv(std::vector<uint8_t>& MS);
  // Appends one record with `script`; a record that does not fit is dropped silently. An
  // empty script or a closed channel writes nothing and returns true; a busy channel writes
  // nothing and returns false; an abandoned one writes nothing and returns true.
  bool Send(std::string_view script);

  // The used count, for a sender that waits until the peer has taken what it sent;
  // nothing when closed or busy.
  std::optional<uint32_t> Pending();

  void SetWait(std::chrono::milliseconds wait) { Wait = wait; }
  // Size of the record buffer: the mapping's size field − 9.
  uint32_t BufferSize() const { return BufSize; }

 private:
  // Takes the mutex for one operation; Holds() tells whether it was had.
  LockResult Lock();

  NamedMutex hMutex;
  SharedMemory hMapFile;
  uint8_t* pMem = nullptr;
  uint32_t* pMemSize = nullptr;
  uint32_t* pSize = nullptr;
  uint8_t* pBuf = nullptr;
  uint32_t BufSize = 0;
  std::chrono::milliseconds Wait = kDefaultWait;
};

}  // namespace velmora
