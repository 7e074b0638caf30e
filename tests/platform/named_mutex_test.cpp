// The named mutex between processes: a holder makes others wait and time out;
// a holder that dies leaves it abandoned, and the next waiter takes it over.
#include "platform/sharedmem/named_mutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "platform/sharedmem/shared_memory.h"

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
  // The thread ended holding it: the hold stays with `second` until that object closes,
  // which leaves the mutex abandoned.
  EXPECT_EQ(first.TryLock(), LockResult::kBusy);
  second.Close();
  EXPECT_EQ(first.Lock(milliseconds(1000)), LockResult::kAbandoned);
  first.Unlock();
  NamedMutex::Remove(name.c_str());
}

// Whatever bytes a faulty peer writes into the mutex's object, a wait returns (the worst
// is a lock reported abandoned) and never aborts the process. A word of 0x40 everywhere
// once made the C library assert.
TEST(NamedMutex, BytesWrittenByAPeerNeverAbortTheWaiter) {
  const std::string name = UniqueName("scribbled");
  for (const uint32_t word : {0x40u, 0xffffffffu, 0x7fffffffu, 0x80000001u, 0x60u}) {
    SCOPED_TRACE(word);
    NamedMutex::Remove(name.c_str());
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Open(name.c_str()));
    {
      SharedMemory peer;
      ASSERT_TRUE(peer.Open(name.c_str(), 256));
      for (size_t at = 0; at + 4 <= 256; at += 4) {
        std::memcpy(static_cast<char*>(peer.Data()) + at, &word, 4);
      }
    }
    const LockResult first = mutex.Lock(milliseconds(20));
    EXPECT_TRUE(Holds(first));
    if (Holds(first)) {
      mutex.Unlock();
    }
    EXPECT_EQ(mutex.Lock(milliseconds(20)), LockResult::kAcquired) << "usable again";
    mutex.Unlock();
    NamedMutex again;
    ASSERT_TRUE(again.Open(name.c_str())) << "a later opener uses it too";
    EXPECT_EQ(again.TryLock(), LockResult::kAcquired);
    again.Unlock();
  }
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
