// A mutex shared by every process of the user: a robust, process-shared
// pthread mutex in a POSIX shared memory object of its own. A holder that dies
// leaves it "abandoned"; the next waiter takes it over.
#pragma once

#include <pthread.h>

namespace velmora::driver {

class NamedMutex {
 public:
  enum class Wait { kAcquired, kAbandoned, kTimeout, kFailed };

  NamedMutex() = default;
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  ~NamedMutex() { Close(); }

  // Creates the object or opens the one another process created.
  bool Create(const char* name);
  void Close();
  bool IsOpen() const { return shared_ != nullptr; }

  Wait Acquire(int timeout_ms);
  void Release();

 private:
  struct Shared;
  Shared* shared_ = nullptr;
};

}  // namespace velmora::driver
