#pragma once

// A mutex shared by every process of the user under one name: a lock the kernel keeps on a
// shared memory object of its own (flock), so that no byte a faulty peer writes can damage
// it, and the kernel drops it when its holder's process ends. Waits are always bounded, so
// a peer that hangs while holding it cannot freeze us; a holder that went without
// unlocking (its process died, or it closed the mutex) leaves it abandoned, and the next
// waiter gets it with LockResult::kAbandoned. The object holds only that mark.
//
//   NamedMutex mutex;
//   mutex.Open("mutZIZ.DataToGame");
//   NamedMutexLock lock(mutex, std::chrono::milliseconds(20));
//   if (lock.OwnsLock()) { ...the shared data is ours... }   // else: busy this time
//
// Threads of one process that share a NamedMutex take turns too; a thread that locks it
// twice gets kFailed. Two NamedMutex objects of one name are one mutex.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>

#include "platform/sharedmem/shared_object.h"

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

  // Creates the mutex or opens the one another process created; false (Problem() says
  // why) when its object cannot be had or is not safely ours.
  bool Open(const char* name);
  // A hold still taken is given up and left abandoned.
  void Close();
  bool IsOpen() const { return object_.IsOpen(); }
  const std::string& Problem() const { return object_.Problem(); }

  // Waits at most `timeout` (0: only tries).
  LockResult Lock(std::chrono::milliseconds timeout);
  LockResult TryLock() { return Lock(std::chrono::milliseconds(0)); }
  void Unlock();

  // Removes the mutex's shared memory object (for tests and clean-up).
  static bool Remove(const char* name) { return SharedObject::Remove(name); }

 private:
  SharedObject object_;
  // The thread of this process that holds it (0: none). Only constant-initialised members,
  // so that a driver library's global mutex is usable from its load-time constructor.
  std::atomic<pid_t> holder_{0};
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
