#include "platform/sharedmem/named_mutex.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

namespace velmora {

struct NamedMutex::Shared {
  std::atomic<int> state;  // 0 fresh, 1 being set up, 2 ready
  pthread_mutex_t mutex;
};

namespace {

constexpr int kFresh = 0, kSettingUp = 1, kReady = 2;

bool SetUp(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  // Locking twice from one thread fails instead of hanging for the whole wait.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
  const int result = pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return result == 0;
}

timespec DeadlineAfter(std::chrono::milliseconds timeout) {
  const long long ms = timeout.count() > 0 ? timeout.count() : 0;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += static_cast<time_t>(ms / 1000);
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

}  // namespace

bool NamedMutex::Open(const char* name) {
  Close();
  if (!memory_.Open(name, sizeof(Shared))) {
    return false;
  }
  auto* shared = static_cast<Shared*>(memory_.Data());
  // The first process to see the fresh (zero-filled) object sets the mutex up.
  int expected = kFresh;
  if (shared->state.compare_exchange_strong(expected, kSettingUp)) {
    const bool ready = SetUp(&shared->mutex);
    shared->state.store(ready ? kReady : kFresh);
    if (!ready) {
      memory_.Close();
      return false;
    }
  } else {
    // Another process is setting it up right now; that takes microseconds.
    for (int i = 0; i < 1000 && shared->state.load() != kReady; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (shared->state.load() != kReady) {
      memory_.Close();
      return false;
    }
  }
  shared_ = shared;
  return true;
}

void NamedMutex::Close() {
  shared_ = nullptr;
  memory_.Close();
}

LockResult NamedMutex::Lock(std::chrono::milliseconds timeout) {
  if (shared_ == nullptr) {
    return LockResult::kFailed;
  }
  const timespec deadline = DeadlineAfter(timeout);
  switch (pthread_mutex_clocklock(&shared_->mutex, CLOCK_MONOTONIC, &deadline)) {
    case 0:
      return LockResult::kAcquired;
    case EOWNERDEAD:
      // Its holder died; it is ours now, and usable again for everyone.
      pthread_mutex_consistent(&shared_->mutex);
      return LockResult::kAbandoned;
    case ETIMEDOUT:
      return LockResult::kBusy;
    default:
      return LockResult::kFailed;
  }
}

void NamedMutex::Unlock() {
  if (shared_ != nullptr) {
    pthread_mutex_unlock(&shared_->mutex);
  }
}

}  // namespace velmora
