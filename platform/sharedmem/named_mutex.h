#pragma once

// A mutex shared by every process of the user under one name: a robust,
// process-shared pthread mutex in a shared memory object of its own. Waits are
// always bounded, so a peer that hangs while holding it cannot freeze us; a
// holder that dies leaves it abandoned, and the next waiter gets it (made
// consistent again) with LockResult::kAbandoned.
//
//   NamedMutex mutex;
//   mutex.Open("mutZIZ.DataToGame");
//   NamedMutexLock lock(mutex, std::chrono::milliseconds(20));
//   if (lock.OwnsLock()) { ...the shared data is ours... }   // else: busy this time

#include <chrono>

#include "platform/sharedmem/shared_memory.h"

namespace velmora {

enum class LockResult {
  kAcquired,
  kAbandoned,  // acquired; the previous holder died holding it, its data may be half written
  kBusy,       // another holder kept it for the whole wait
  kFailed,     // not open, or the system refused (this thread holds it already, ...)
};

// Acquired or abandoned: the caller holds the mutex and must unlock it.
inline bool Holds(LockResult result) {
  return result == LockResult::kAcquired || result == LockResult::kAbandoned;
}

class NamedMutex {
 public:
  NamedMutex() = default;
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  ~NamedMutex() { Close(); }

  // Creates the mutex or opens the one another process created.
  bool Open(const char* name);
  void Close();
  bool IsOpen() const { return shared_ != nullptr; }

  // Waits at most `timeout` (0: only tries).
  LockResult Lock(std::chrono::milliseconds timeout);
  LockResult TryLock() { return Lock(std::chrono::milliseconds(0)); }
  void Unlock();

  // Removes the mutex's shared memory object (for tests and clean-up).
  static bool Remove(const char* name) { return SharedMemory::Remove(name); }

 private:
  struct Shared;
  SharedMemory memory_;
  Shared* shared_ = nullptr;
};

// Holds a NamedMutex for a scope when the bounded wait got it.
class NamedMutexLock {
 public:
  NamedMutexLock(NamedMutex& mutex, std::chrono::milliseconds timeout)
      : mutex_(mutex), result_(mutex.Lock(timeout)) {}
  ~NamedMutexLock() {
    if (OwnsLock()) {
      mutex_.Unlock();
    }
  }
  NamedMutexLock(const NamedMutexLock&) = delete;
  NamedMutexLock& operator=(const NamedMutexLock&) = delete;

  bool OwnsLock() const { return Holds(result_); }
  LockResult Result() const { return result_; }

 private:
  NamedMutex& mutex_;
  LockResult result_;
};

}  // namespace velmora
