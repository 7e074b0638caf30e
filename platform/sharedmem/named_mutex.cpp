#include "platform/sharedmem/named_mutex.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// The mark at offset 0 of the object: non-zero while a holder has it. A holder that goes
// without unlocking leaves it set, which tells the next one.
constexpr uint32_t kHeldMark = 1;

// A short read (a fresh or cut object) counts as free.
uint32_t ReadMark(const SharedObject& object) {
  std::array<std::byte, 4> bytes{};
  if (!object.Read(0, bytes)) {
    return 0;
  }
  uint32_t mark = 0;
  std::memcpy(&mark, bytes.data(), sizeof mark);
  return mark;
}

void WriteMark(const SharedObject& object, uint32_t mark) {
  std::array<std::byte, 4> bytes{};
  std::memcpy(bytes.data(), &mark, sizeof mark);
  object.Write(0, bytes);
}

}  // namespace

bool NamedMutex::Open(const char* name) {
  Close();
  return object_.Open(name);
}

void NamedMutex::Close() {
  // Closing the descriptor drops the kernel's lock; the mark stays: abandoned.
  object_.Close();
  holder_.store(0);
}

LockResult NamedMutex::Lock(std::chrono::milliseconds timeout) {
  if (!IsOpen()) {
    return LockResult::kFailed;
  }
  const pid_t self = gettid();
  if (holder_.load() == self) {
    return LockResult::kFailed;  // this thread holds it already
  }
  const auto deadline = Clock::now() + std::max(timeout, std::chrono::milliseconds(0));
  // Neither the turn of this process's threads nor the kernel's lock has a timed wait:
  // both are tried in short, growing steps.
  auto pause = std::chrono::microseconds(50);
  bool turn = false;
  for (;;) {
    pid_t free = 0;
    turn = turn || holder_.compare_exchange_strong(free, self);
    if (turn) {
      if (flock(object_.Descriptor(), LOCK_EX | LOCK_NB) == 0) {
        break;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        holder_.store(0);
        return LockResult::kFailed;
      }
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      if (turn) {
        holder_.store(0);
      }
      return LockResult::kBusy;
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::microseconds(1000));
  }
  const bool abandoned = ReadMark(object_) != 0;
  WriteMark(object_, kHeldMark);
  return abandoned ? LockResult::kAbandoned : LockResult::kAcquired;
}

void NamedMutex::Unlock() {
  if (holder_.load() != gettid() || !IsOpen()) {
    return;  // only its holder unlocks it
  }
  WriteMark(object_, 0);
  flock(object_.Descriptor(), LOCK_UN);
  holder_.store(0);
}

}  // namespace velmora
