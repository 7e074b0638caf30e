// The named mutex between processes: a holder makes others wait and time out;
// a holder that dies leaves it abandoned, and the next waiter takes it over.
#include "platform/sharedmem/named_mutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace velmora {
namespace {

using std::chrono::milliseconds;

std::string UniqueName(const char* what) {
  return std::string("VELMORA_TEST_") + what + "_" + std::to_string(getpid());
}

// A child process that takes the mutex, reports it through a pipe, holds it
// for `hold_ms` (-1: until killed) and then exits, releasing it only when
// `release` is set.
pid_t SpawnHolder(const std::string& name, int hold_ms, bool release) {
  int ready[2];
  if (pipe(ready) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    NamedMutex mutex;
    if (!mutex.Open(name.c_str()) || mutex.Lock(milliseconds(1000)) != LockResult::kAcquired) {
      _exit(1);
    }
    const char byte = 1;
    (void)!write(ready[1], &byte, 1);
    if (hold_ms < 0) {
      for (;;) {
        pause();  // a peer that hangs holding it
      }
    }
    std::this_thread::sleep_for(milliseconds(hold_ms));
    if (release) {
      mutex.Unlock();
    }
    _exit(0);  // without releasing: the mutex is abandoned
  }
  char byte = 0;
  const bool holds = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  close(ready[1]);
  return holds ? child : -1;
}

TEST(NamedMutex, WaitsForAnotherProcessAndTimesOut) {
  const std::string name = UniqueName("wait");
  NamedMutex mutex;
  ASSERT_TRUE(mutex.Open(name.c_str()));
  const pid_t child = SpawnHolder(name, 400, true);
  ASSERT_GT(child, 0);
  EXPECT_EQ(mutex.Lock(milliseconds(50)), LockResult::kBusy);
  EXPECT_EQ(mutex.Lock(milliseconds(3000)), LockResult::kAcquired);
  mutex.Unlock();
  waitpid(child, nullptr, 0);
  NamedMutex::Remove(name.c_str());
}

TEST(NamedMutex, HolderThatDiesLeavesItAbandonedAndUsable) {
  const std::string name = UniqueName("dead");
  NamedMutex mutex;
  ASSERT_TRUE(mutex.Open(name.c_str()));
  const pid_t child = SpawnHolder(name, 0, false);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(mutex.Lock(milliseconds(1000)), LockResult::kAbandoned);
  mutex.Unlock();
  EXPECT_EQ(mutex.Lock(milliseconds(100)), LockResult::kAcquired) << "consistent again";
  mutex.Unlock();
  NamedMutex::Remove(name.c_str());
}

// A peer that hangs holding the mutex costs each waiter only its bound; once
// the peer is killed the next waiter takes the mutex over.
TEST(NamedMutex, HungHolderIsBusyUntilKilledThenAbandoned) {
  const std::string name = UniqueName("hung");
  NamedMutex mutex;
  ASSERT_TRUE(mutex.Open(name.c_str()));
  const pid_t child = SpawnHolder(name, -1, false);
  ASSERT_GT(child, 0);
  for (int tick = 0; tick < 3; ++tick) {
    NamedMutexLock lock(mutex, milliseconds(20));
    EXPECT_FALSE(lock.OwnsLock());
    EXPECT_EQ(lock.Result(), LockResult::kBusy);
  }
  EXPECT_EQ(mutex.TryLock(), LockResult::kBusy);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  {
    NamedMutexLock lock(mutex, milliseconds(1000));
    EXPECT_EQ(lock.Result(), LockResult::kAbandoned);
  }
  EXPECT_EQ(mutex.TryLock(), LockResult::kAcquired) << "the scope released it";
  mutex.Unlock();
  NamedMutex::Remove(name.c_str());
}

// Two objects of one name in one process are one mutex; a thread that locks
// it twice gets a failure at once rather than waiting out its bound.
TEST(NamedMutex, OneNameIsOneMutexWithinAProcessToo) {
  const std::string name = UniqueName("local");
  NamedMutex first, second;
  ASSERT_TRUE(first.Open(name.c_str()));
  ASSERT_TRUE(second.Open(name.c_str()));
  ASSERT_EQ(first.TryLock(), LockResult::kAcquired);
  EXPECT_EQ(first.Lock(milliseconds(60000)), LockResult::kFailed) << "held by this thread";
  LockResult other = LockResult::kFailed;
  std::thread([&] { other = second.Lock(milliseconds(20)); }).join();
  EXPECT_EQ(other, LockResult::kBusy);
  first.Unlock();
  std::thread([&] { other = second.TryLock(); }).join();
  EXPECT_EQ(other, LockResult::kAcquired);
  // Unlocked by its holder only: the thread has ended, so the mutex is abandoned.
  EXPECT_EQ(first.Lock(milliseconds(1000)), LockResult::kAbandoned);
  first.Unlock();
  NamedMutex::Remove(name.c_str());
}

TEST(NamedMutex, UnopenedMutexFails) {
  NamedMutex mutex;
  EXPECT_EQ(mutex.Lock(milliseconds(10)), LockResult::kFailed);
  EXPECT_FALSE(mutex.Open(""));
  EXPECT_FALSE(mutex.IsOpen());
}

}  // namespace
}  // namespace velmora
