#pragma once

// One end of a game channel: a named shared memory object guarded by a named mutex, both
// shared by the program and the game. The object starts with its total size (offset 0) and
// the number of buffer bytes in use (offset 4); records follow from offset 8 (see
// game_message.h). Every access to the fields and the buffer happens while holding the
// channel's mutex, and every wait for it is bounded: a game that hangs while holding it
// costs a tick at most the wait, never the program.
//
// The peer is another program, so nothing it does may take this one down: the object is
// read and written at offsets, never mapped (a peer that cuts it costs a short read, not a
// SIGBUS), its header is checked against the object's size before every access, and the
// mutex is the kernel's (no bytes of it for the peer to damage). A channel found unusable
// that way is damaged: it does nothing more until opened again, and Problem() says why.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sharedmem/named_mutex.h"
#include "platform/sharedmem/shared_object.h"

namespace velmora {

// What Open does with a channel whose header cannot hold records: the game refuses it; the
// program, whose channel it is, sets it up afresh (a stale channel of an earlier run would
// otherwise keep game sessions from working until the system restarts).
enum class TDamagedChannel { Refuse, Repair };

class TDataExchange {
 public:
  // A wait for the channel's mutex; a tick polls and sends a few times, well under 100 ms.
  static constexpr std::chrono::milliseconds kDefaultWait{10};

  TDataExchange() = default;
  ~TDataExchange() { Close(); }
  TDataExchange(const TDataExchange&) = delete;
  TDataExchange& operator=(const TDataExchange&) = delete;

  // Opens the channel `objectName` ("ZIZ.DataToGame"): the object "mem" + name and the mutex
  // "mut" + name, created by the first opener (objects that are not safely this user's are
  // refused). False (channel closed, Problem() set) when either cannot be had or the
  // header is unusable and not repaired.
  bool Open(const char* objectName, TDamagedChannel damaged = TDamagedChannel::Refuse);
  void Close();
  bool IsOpen() const { return hMapFile.IsOpen(); }
  // An operation found the object cut or its header changed so that it cannot hold records;
  // every operation then fails until the channel is opened again.
  bool IsDamaged() const { return Damaged; }
  // Why the last Open failed or the channel is damaged, naming the object; empty otherwise.
  const std::string& Problem() const { return Why; }

  // Sets the used count to 0. False when closed, busy, abandoned or damaged.
  bool Clear();
  // Appends every pending byte (the raw records) to `MS` and empties the channel. True when
  // data were taken; false when closed, empty, busy, abandoned or damaged. A used count
  // beyond the buffer is left alone; one beyond kMaxBatchLength is emptied unread.
  bool Recv(std::vector<uint8_t>& MS);
  // Appends one record with `script`; a record that does not fit, or is longer than
  // kMaxRecordLength, is dropped silently. An empty script or a closed channel writes
  // nothing and returns true; a busy or damaged channel writes nothing and returns false; an
  // abandoned one writes nothing and returns true.
  bool Send(std::string_view script);

  // The used count, for a sender that waits until the peer has taken what it sent;
  // nothing when closed, busy or damaged.
  std::optional<uint32_t> Pending();

  void SetWait(std::chrono::milliseconds wait) { Wait = wait; }
  // Size of the record buffer: the header's size field − 9.
  uint32_t BufferSize() const { return BufSize; }

 private:
  struct THeader {
    uint32_t Total = 0;  // the size field
    uint32_t Used = 0;
  };
  // Takes the mutex for one operation; Holds() tells whether it was had.
  LockResult Lock();
  // The header, checked against the object as it is now; false marks the channel damaged.
  bool ReadHeader(THeader& header);
  bool WriteField(uint64_t offset, uint32_t value);
  // Marks the channel damaged with `why`; false.
  bool Broken(std::string why);
  // Closes and remembers why; false.
  bool Fail(std::string why);

  NamedMutex hMutex;
  SharedObject hMapFile;
  uint32_t BufSize = 0;
  bool Damaged = false;
  std::string Why;
  std::chrono::milliseconds Wait = kDefaultWait;
};

}  // namespace velmora
