/*
 * Serialises the processes of one user through a mutex that lives in shared memory. Create maps
 * the object and lets one process initialise the mutex, with an atomic state as the gate. Acquire
 * and Release then work on that mapping until Close drops it.
 */
#include "drivers/common/named_mutex.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace velmora::driver {

// Laid over the mapped memory without running a constructor: new pages read as zero, which is
// state 0.
struct NamedMutex::Shared {
  std::atomic<int> state;  // 0 fresh, 1 being set up, 2 ready
  pthread_mutex_t mutex;
};

bool NamedMutex::Create(const char* name) {
  Close();
  // Like a session-local named mutex: one object per user, kept from others.
  char path[256];
  std::snprintf(path, sizeof path, "/%s.%u", name, static_cast<unsigned>(getuid()));
  int fd = shm_open(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0) {
    return false;
  }
  struct stat info {};
  // A fresh object has no size yet and gets it here; a later opener finds it large enough and
  // leaves it alone.
  if (fstat(fd, &info) != 0 ||
      (info.st_size < static_cast<off_t>(sizeof(Shared)) && ftruncate(fd, sizeof(Shared)) != 0)) {
    close(fd);
    return false;
  }
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (memory == MAP_FAILED) {
    return false;
  }
  auto* shared = static_cast<Shared*>(memory);
  // The first process to see a fresh (zero-filled) object sets the mutex up.
  int expected = 0;
  if (shared->state.compare_exchange_strong(expected, 1)) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    const int result = pthread_mutex_init(&shared->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    // State 2 is stored only after the mutex is initialised, since waiters use it as soon as they
    // see 2. A failed set-up goes back to 0 so that a later Create can try again.
    shared->state.store(result == 0 ? 2 : 0);
    if (result != 0) {
      munmap(memory, sizeof(Shared));
      return false;
    }
  } else {
    // Another process is setting it up right now; that takes microseconds.
    for (int i = 0; i < 1000 && shared->state.load() != 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (shared->state.load() != 2) {
      munmap(memory, sizeof(Shared));
      return false;
    }
  }
  shared_ = shared;
  return true;
}

void NamedMutex::Close() {
  if (shared_ != nullptr) {
    munmap(shared_, sizeof(Shared));
    shared_ = nullptr;
  }
}

NamedMutex::Wait NamedMutex::Acquire(int timeout_ms) {
  if (shared_ == nullptr) {
    return Wait::kFailed;
  }
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += timeout_ms / 1000;
  deadline.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1000000L;
  // A wait of 2500 ms adds 2 s and 500000000 ns. If the clock stood at 700000000 ns, the sum of
  // 1200000000 is carried into one more second and 200000000 ns, as a timespec must hold less than
  // a full second of nanoseconds.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  const int result = pthread_mutex_clocklock(&shared_->mutex, CLOCK_MONOTONIC, &deadline);
  switch (result) {
    case 0:
      return Wait::kAcquired;
    // Unlocking it without marking it consistent would leave the mutex unusable for every process.
    case EOWNERDEAD:
      // Its holder died while opening a device; the mutex is ours now.
      pthread_mutex_consistent(&shared_->mutex);
      return Wait::kAbandoned;
    case ETIMEDOUT:
      return Wait::kTimeout;
    default:
      return Wait::kFailed;
  }
}

void NamedMutex::Release() {
  if (shared_ != nullptr) {
    pthread_mutex_unlock(&shared_->mutex);
  }
}

}  // namespace velmora::driver
