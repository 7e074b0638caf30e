// The open mutex between processes: a holder makes others wait and time out;
// a holder that dies leaves it abandoned, and the next waiter takes it over.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "drivers/common/named_mutex.h"

namespace {

using velmora::driver::NamedMutex;

std::string UniqueName(const char* what) {
  return std::string("VELMORA_TEST_") + what + "_" + std::to_string(getpid());
}

// Removes the shared memory object the mutex of `name` lives in.
void Remove(const std::string& name) {
  shm_unlink(("/" + name + "." + std::to_string(getuid())).c_str());
}

// A child process that takes the mutex, reports it through a pipe, holds it
// for `hold_ms` and then exits, releasing it only when `release` is set.
pid_t SpawnHolder(const std::string& name, int hold_ms, bool release) {
  int ready[2];
  if (pipe(ready) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    NamedMutex mutex;
    if (!mutex.Create(name.c_str()) || mutex.Acquire(1000) != NamedMutex::Wait::kAcquired) {
      _exit(1);
    }
    const char byte = 1;
    (void)!write(ready[1], &byte, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
    if (release) {
      mutex.Release();
    }
    _exit(0);  // without releasing: the mutex is abandoned
  }
  char byte;
  (void)!read(ready[0], &byte, 1);
  close(ready[0]);
  close(ready[1]);
  return child;
}

TEST(NamedMutex, WaitsForAnotherProcessAndTimesOut) {
  const std::string name = UniqueName("wait");
  NamedMutex mutex;
  ASSERT_TRUE(mutex.Create(name.c_str()));
  const pid_t child = SpawnHolder(name, 400, true);
  ASSERT_GT(child, 0);
  EXPECT_EQ(mutex.Acquire(50), NamedMutex::Wait::kTimeout);
  EXPECT_EQ(mutex.Acquire(3000), NamedMutex::Wait::kAcquired);
  mutex.Release();
  waitpid(child, nullptr, 0);
  Remove(name);
}

TEST(NamedMutex, HolderThatDiesLeavesItAbandonedAndUsable) {
  const std::string name = UniqueName("dead");
  NamedMutex mutex;
  ASSERT_TRUE(mutex.Create(name.c_str()));
  const pid_t child = SpawnHolder(name, 0, false);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(mutex.Acquire(1000), NamedMutex::Wait::kAbandoned);
  mutex.Release();
  EXPECT_EQ(mutex.Acquire(100), NamedMutex::Wait::kAcquired) << "consistent again";
  mutex.Release();
  Remove(name);
}

TEST(NamedMutex, UnopenedMutexFails) {
  NamedMutex mutex;
  EXPECT_EQ(mutex.Acquire(10), NamedMutex::Wait::kFailed);
}

}  // namespace
