// Named shared memory between processes: create-or-open, one set of bytes for
// everyone, and sizes that only grow.
#include "platform/sharedmem/shared_memory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velmora {
namespace {

std::string UniqueName(const char* what) {
  return std::string("VELMORA_TEST_") + what + "_" + std::to_string(getpid());
}

class SharedMemoryTest : public ::testing::Test {
 protected:
  void TearDown() override { SharedMemory::Remove(name_.c_str()); }
  std::string name_ = UniqueName("memory");
};

TEST_F(SharedMemoryTest, AnotherProcessOpensTheSameBytes) {
  SharedMemory memory;
  ASSERT_TRUE(memory.Open(name_.c_str(), 4096));
  EXPECT_TRUE(memory.Created());
  auto* bytes = static_cast<char*>(memory.Data());
  EXPECT_EQ(std::string(bytes, 8), std::string(8, '\0')) << "a new object is zero-filled";
  std::strcpy(bytes, "from the parent");

  const pid_t child = fork();
  if (child == 0) {
    SharedMemory peer;
    if (!peer.Open(name_.c_str(), 4096) || peer.Created()) {
      _exit(1);
    }
    auto* shared = static_cast<char*>(peer.Data());
    if (std::strcmp(shared, "from the parent") != 0) {
      _exit(2);
    }
    std::strcpy(shared + 4000, "from the child");
    _exit(0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_STREQ(bytes + 4000, "from the child");
}

TEST_F(SharedMemoryTest, GrowsForALargerViewAndNeverShrinks) {
  SharedMemory small, large, again;
  ASSERT_TRUE(small.Open(name_.c_str(), 16));
  ASSERT_TRUE(large.Open(name_.c_str(), 8192));
  EXPECT_FALSE(large.Created());
  static_cast<char*>(small.Data())[3] = 'x';
  static_cast<char*>(large.Data())[8000] = 'y';
  EXPECT_EQ(static_cast<char*>(large.Data())[3], 'x');
  ASSERT_TRUE(small.Open(name_.c_str(), 16)) << "reopened with a smaller size";
  ASSERT_TRUE(again.Open(name_.c_str(), 8192));
  EXPECT_EQ(static_cast<char*>(again.Data())[8000], 'y') << "the smaller view cut nothing off";
  EXPECT_EQ(again.Size(), 8192u);
}

TEST_F(SharedMemoryTest, RemovedNameStartsAfresh) {
  SharedMemory first;
  ASSERT_TRUE(first.Open(name_.c_str(), 64));
  static_cast<char*>(first.Data())[0] = 'a';
  ASSERT_TRUE(SharedMemory::Remove(name_.c_str()));
  SharedMemory second;
  ASSERT_TRUE(second.Open(name_.c_str(), 64));
  EXPECT_TRUE(second.Created());
  EXPECT_EQ(static_cast<char*>(second.Data())[0], '\0');
  EXPECT_EQ(static_cast<char*>(first.Data())[0], 'a') << "the old mapping stays valid";
}

TEST_F(SharedMemoryTest, MoveHandsTheMappingOver) {
  SharedMemory first;
  ASSERT_TRUE(first.Open(name_.c_str(), 64));
  void* data = first.Data();
  SharedMemory second(std::move(first));
  EXPECT_FALSE(first.IsOpen());
  EXPECT_EQ(second.Data(), data);
  SharedMemory third;
  ASSERT_TRUE(third.Open((name_ + "_3").c_str(), 64));
  third = std::move(second);
  EXPECT_EQ(third.Data(), data);
  static_cast<char*>(third.Data())[63] = 'z';  // still mapped
  SharedMemory::Remove((name_ + "_3").c_str());
}

TEST(SharedMemory, RefusesNamesAndSizesItCannotUse) {
  struct Case {
    const char* name;
    std::size_t size;
  };
  const std::string name = UniqueName("refused");
  for (const Case& c : {Case{nullptr, 64}, Case{"", 64}, Case{"a/b", 64}, Case{name.c_str(), 0}}) {
    SharedMemory memory;
    EXPECT_FALSE(memory.Open(c.name, c.size)) << (c.name ? c.name : "null") << " " << c.size;
    EXPECT_EQ(memory.Error(), EINVAL);
    EXPECT_FALSE(memory.IsOpen());
  }
}

}  // namespace
}  // namespace velmora
