#include "platform/sharedmem/named_mutex.h"

#include <sys/file.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// The mark at offset 0 of the object: non-zero while a holder has it. A holder that goes
// without unlocking leaves it set, which tells the next one.
constexpr uint32_t kHeldMark = 1;

// Not given: a short read (a fresh or cut object) counts as free.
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
  std::lock_guard turn(turn_mutex_);
  // Closing the descriptor drops the kernel's lock; the mark stays: abandoned.
  object_.Close();
  taken_ = false;
  turn_free_.notify_all();
}

void NamedMutex::ReleaseTurn() {
  {
    std::lock_guard turn(turn_mutex_);
    taken_ = false;
  }
  turn_free_.notify_one();
}

LockResult NamedMutex::Lock(std::chrono::milliseconds timeout) {
  if (!IsOpen()) {
    return LockResult::kFailed;
  }
  const auto deadline = Clock::now() + std::max(timeout, std::chrono::milliseconds(0));
  {
    std::unique_lock turn(turn_mutex_);
    if (taken_ && holder_ == std::this_thread::get_id()) {
      return LockResult::kFailed;  // this thread holds it already
    }
    if (!turn_free_.wait_until(turn, deadline, [this] { return !taken_; })) {
      return LockResult::kBusy;
    }
    taken_ = true;
    holder_ = std::this_thread::get_id();
  }
  // The kernel's lock has no timed wait: it is tried in short, growing steps.
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    if (flock(object_.Descriptor(), LOCK_EX | LOCK_NB) == 0) {
      break;
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EWOULDBLOCK) {
      ReleaseTurn();
      return LockResult::kFailed;
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      ReleaseTurn();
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
  {
    std::lock_guard turn(turn_mutex_);
    if (!taken_ || holder_ != std::this_thread::get_id() || !object_.IsOpen()) {
      return;  // only its holder unlocks it
    }
    WriteMark(object_, 0);
    flock(object_.Descriptor(), LOCK_UN);
  }
  ReleaseTurn();
}

}  // namespace velmora
