// Named shared memory between processes: create-or-open, one set of bytes for
// everyone, sizes that only grow, and objects that are not safely ours (another mode,
// another owner, a link) refused.
#include "platform/sharedmem/shared_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "platform/sharedmem/named_mutex.h"

namespace velmora {
namespace {

// These names are visible to the whole system, so the process id keeps test runs at the same time
// apart. A forked child has another id and must use the name its parent made.
std::string UniqueName(const char* what) {
  return std::string("VELMORA_TEST_") + what + "_" + std::to_string(getpid());
}

class SharedMemoryTest : public ::testing::Test {
 protected:
  // A shared memory object outlives the process that made it, so the name is removed here even
  // when an assertion ended the test early.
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

  // The child opens the object by name instead of relying on the mapping it inherits, so the name
  // itself is tested. It leaves through _exit, which keeps it from running the parent's test
  // framework and exit handlers, and its exit code tells which step failed.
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
    // Close to the end of the 4096 bytes, to show that more than the beginning is shared.
    std::strcpy(shared + 4000, "from the child");
    _exit(0);
  }
  int status = -1;
  // Waiting also sets the order: the child has finished writing before the parent reads its text.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_STREQ(bytes + 4000, "from the child");
}

// Three views of one object. The size asked for is a minimum: a larger request grows the object, a
// smaller one leaves it alone.
TEST_F(SharedMemoryTest, GrowsForALargerViewAndNeverShrinks) {
  SharedMemory small, large, again;
  ASSERT_TRUE(small.Open(name_.c_str(), 16));
  ASSERT_TRUE(large.Open(name_.c_str(), 8192));
  EXPECT_FALSE(large.Created());
  // Written through the view opened before the growth and read through the later one, so growing
  // must not replace the object by another.
  static_cast<char*>(small.Data())[3] = 'x';
  static_cast<char*>(large.Data())[8000] = 'y';
  EXPECT_EQ(static_cast<char*>(large.Data())[3], 'x');
  // If this cut the object to 16 bytes, the byte at 8000 would be lost, and touching it through
  // the larger view could kill the process with SIGBUS.
  ASSERT_TRUE(small.Open(name_.c_str(), 16)) << "reopened with a smaller size";
  ASSERT_TRUE(again.Open(name_.c_str(), 8192));
  EXPECT_EQ(static_cast<char*>(again.Data())[8000], 'y') << "the smaller view cut nothing off";
  EXPECT_EQ(again.Size(), 8192u);
}

// Removing takes away only the name. Whoever has the object mapped keeps the old bytes, while the
// next opener gets a new, zeroed object, so the two no longer share anything.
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
  // Here the target is already open, so the assignment has to replace its own mapping by the one
  // handed over.
  third = std::move(second);
  EXPECT_EQ(third.Data(), data);
  static_cast<char*>(third.Data())[63] = 'z';  // still mapped
  // TearDown removes only name_, so this second name has to go here.
  SharedMemory::Remove((name_ + "_3").c_str());
}

TEST(SharedMemory, RefusesNamesAndSizesItCannotUse) {
  struct Case {
    const char* name;
    std::size_t size;
  };
  // A valid name, so that its case can be refused for the zero size alone.
  const std::string name = UniqueName("refused");
  for (const Case& c : {Case{nullptr, 64}, Case{"", 64}, Case{"a/b", 64}, Case{name.c_str(), 0}}) {
    SharedMemory memory;
    // A null pointer must not be streamed as a C string, so a word stands in for it.
    EXPECT_FALSE(memory.Open(c.name, c.size)) << (c.name ? c.name : "null") << " " << c.size;
    EXPECT_EQ(memory.Error(), EINVAL);
    EXPECT_FALSE(memory.IsOpen());
  }
}

// Objects that someone else laid out under our names before we came: each is refused by
// the shared memory and by the mutex of that name, and left as it is.
TEST(SharedMemory, RefusesObjectsThatAreNotSafelyOurs) {
  const std::string name = UniqueName("foreign");
  // On Linux the objects appear as files in this folder, which lets the test give them modes and
  // links that the class itself would not make.
  const std::string path = "/dev/shm" + SharedMemory::SystemName(name.c_str());
  const auto precreate = [&path](mode_t mode) {
    // The umask may narrow the mode given to open, so fchmod sets the exact one afterwards. The
    // object gets the full 4096 bytes, so its size is no reason to refuse it.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    return fd >= 0 && fchmod(fd, mode) == 0 && ftruncate(fd, 4096) == 0 && close(fd) == 0;
  };
  struct Case {
    const char* what;
    std::function<bool()> plant;  // lays the object out; false: not possible here
    const char* problem;          // a part of the explanation
  };
  const std::string target = "/dev/shm" + SharedMemory::SystemName((name + "_target").c_str());
  const std::vector<Case> cases = {
      {"readable by everyone", [&] { return precreate(0644); }, "mode 0644"},
      {"writable by the group", [&] { return precreate(0660); }, "mode 0660"},
      {"a link to an object of ours",
       [&] {
         // The target is private and belongs to this user, which leaves the link itself as the
         // reason for refusal.
         const int fd = open(target.c_str(), O_RDWR | O_CREAT, 0600);
         return fd >= 0 && close(fd) == 0 && symlink(target.c_str(), path.c_str()) == 0;
       },
       "link"},
      {"owned by another user",
       [&] {
         // As root: made by a process of user 65534, as a second local user would.
         if (geteuid() != 0) {
           return false;
         }
         // Worked out before the fork, because the child changes its user and must still create
         // the object under the name this user will open.
         const std::string ours = SharedMemory::SystemName(name.c_str());  // this user's name
         const pid_t child = fork();
         if (child == 0) {
           // The group goes first: once the process has given up root it may no longer change its
           // group.
           if (setgid(65534) != 0 || setuid(65534) != 0) {
             _exit(1);
           }
           const int fd = shm_open(ours.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
           _exit(fd >= 0 && ftruncate(fd, 4096) == 0 ? 0 : 2);
         }
         int status = -1;
         return waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0;
       },
       "owned by user 65534"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, as O_EXCL and symlink fail on an existing name. For a
    // link this removes the link, not its target.
    unlink(path.c_str());
    if (!c.plant()) {
      // A case that cannot be set up, such as the foreign owner without root, counts as a failure,
      // but the remaining cases still run.
      ADD_FAILURE() << "could not lay the object out" << (geteuid() != 0 ? " (not root)" : "");
      continue;
    }
    struct stat before {};
    // Unlike stat, lstat describes a link itself rather than what it points to, so a replaced link
    // would be noticed.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    SharedMemory memory;
    EXPECT_FALSE(memory.Open(name.c_str(), 4096));
    EXPECT_FALSE(memory.IsOpen());
    EXPECT_NE(memory.Error(), 0);
    EXPECT_NE(memory.Problem().find(c.problem), std::string::npos) << memory.Problem();
    EXPECT_NE(memory.Problem().find(SharedMemory::SystemName(name.c_str())), std::string::npos)
        << "the explanation names the object: " << memory.Problem();
    NamedMutex mutex;
    EXPECT_FALSE(mutex.Open(name.c_str()));
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "left as it was";
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
  unlink(path.c_str());
  unlink(target.c_str());
}

// A new object is 0600 whatever the process's umask would have made of it.
TEST(SharedMemory, NewObjectIsPrivateUnderAnyUmask) {
  const std::string name = UniqueName("umask");
  // This mask takes away the owner's write bit as well: a plain creation with 0600 would end up as
  // 0400.
  const mode_t old = umask(0277);
  SharedMemory memory;
  const bool opened = memory.Open(name.c_str(), 64);
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(old);
  ASSERT_TRUE(opened) << memory.Problem();
  struct stat info {};
  ASSERT_EQ(stat(("/dev/shm" + SharedMemory::SystemName(name.c_str())).c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  SharedMemory::Remove(name.c_str());
}

}  // namespace
}  // namespace velmora
