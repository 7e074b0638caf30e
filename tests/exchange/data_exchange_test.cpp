// The channel ends over real shared memory: layout, capacity, damaged fields planted as a
// foreign process could, a peer process that holds the mutex or dies holding it, shrinks
// the object or scribbles over the mutex, and a stale damaged channel.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "exchange/data_exchange.h"
#include "exchange/game_message.h"
#include "tests/exchange/channel_test_support.h"

namespace velmora {
namespace {

using testing::RawChannel;

class Channel : public ::testing::Test {
 protected:
  void SetUp() override {
    Name = testing::UniqueChannel(::testing::UnitTest::GetInstance()->current_test_info()->name());
    testing::RemoveChannel(Name);
  }
  void TearDown() override { testing::RemoveChannel(Name); }

  std::string Name;
};

TEST_F(Channel, FirstOpenerSetsTheLayoutAndBothEndsMeet) {
  TDataExchange writer;
  TDataExchange reader;
  ASSERT_TRUE(writer.Open(Name.c_str()));
  ASSERT_TRUE(reader.Open(Name.c_str()));
  RawChannel raw(Name);
  EXPECT_EQ(raw.Field(0), 2097152u);
  EXPECT_EQ(writer.BufferSize(), 2097143u);

  EXPECT_TRUE(writer.Send("ZIZ.RR1 = 813\n"));
  EXPECT_TRUE(writer.Send("SYS.EXIT = 1\n"));
  EXPECT_EQ(raw.Field(4), 19u + 18u);
  std::vector<uint8_t> received;
  ASSERT_TRUE(reader.Recv(received));
  EXPECT_EQ(RecordTexts(received),
            (std::vector<std::string_view>{"ZIZ.RR1 = 813\n", "SYS.EXIT = 1\n"}));
  EXPECT_EQ(raw.Field(4), 0u);
  received.clear();
  EXPECT_FALSE(reader.Recv(received));  // nothing pending
  EXPECT_TRUE(received.empty());
}

TEST_F(Channel, EmptyScriptsAndClosedChannelsWriteNothing) {
  TDataExchange closed;
  EXPECT_TRUE(closed.Send("ZIZ.RR1 = 800\n"));
  std::vector<uint8_t> received;
  EXPECT_FALSE(closed.Recv(received));
  EXPECT_FALSE(closed.Clear());
  EXPECT_FALSE(closed.Open(""));

  TDataExchange writer;
  ASSERT_TRUE(writer.Open(Name.c_str()));
  EXPECT_TRUE(writer.Send(""));
  EXPECT_EQ(RawChannel(Name).Field(4), 0u);
  ASSERT_TRUE(writer.Send("x"));
  EXPECT_TRUE(writer.Clear());
  EXPECT_EQ(RawChannel(Name).Field(4), 0u);
}

TEST_F(Channel, RecordIsAppendedOnlyWhenItFits) {
  TDataExchange writer;
  ASSERT_TRUE(writer.Open(Name.c_str()));
  RawChannel raw(Name);
  const std::string twenty(20, 'r');
  // A record of 20 characters needs 25 free bytes of the 2097143.
  raw.SetField(4, 2097143u - 25u);
  EXPECT_TRUE(writer.Send(twenty));
  EXPECT_EQ(raw.Field(4), 2097143u);
  raw.SetField(4, 2097143u - 24u);
  EXPECT_TRUE(writer.Send(twenty));  // dropped without notice
  EXPECT_EQ(raw.Field(4), 2097143u - 24u);
}

TEST_F(Channel, DamagedUsedCountIsLeftAlone) {
  TDataExchange reader;
  ASSERT_TRUE(reader.Open(Name.c_str()));
  RawChannel raw(Name);
  for (const uint32_t used : {2097144u, 0xffffffffu}) {
    raw.SetField(4, used);
    std::vector<uint8_t> received;
    EXPECT_FALSE(reader.Recv(received));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(raw.Field(4), used);
    EXPECT_TRUE(reader.Send("ZIZ.RR1 = 800\n"));  // nothing written past the buffer
    EXPECT_EQ(raw.Field(4), used);
  }
}

TEST_F(Channel, ForeignSizeFieldsThatCannotHoldRecordsAreRefused) {
  {
    TDataExchange creator;
    ASSERT_TRUE(creator.Open(Name.c_str()));
  }
  RawChannel raw(Name);
  for (const uint32_t size : {9u, 5u, 2097153u, 0xffffffffu}) {
    raw.SetField(0, size);
    TDataExchange end;
    EXPECT_FALSE(end.Open(Name.c_str())) << size;
    EXPECT_FALSE(end.IsOpen());
  }
  // A smaller buffer of another creator is used as it says.
  raw.SetField(0, 109);
  TDataExchange small;
  ASSERT_TRUE(small.Open(Name.c_str()));
  EXPECT_EQ(small.BufferSize(), 100u);
  // A size never written (its creator died first) is set up by the next opener.
  raw.SetField(0, 0);
  TDataExchange next;
  ASSERT_TRUE(next.Open(Name.c_str()));
  EXPECT_EQ(raw.Field(0), 2097152u);
}

pid_t SpawnHolder(const std::string& channel, bool dieHolding) {
  return testing::SpawnMutexHolder({"mut" + channel}, dieHolding);
}

TEST_F(Channel, PeerHoldingTheMutexCostsOnlyTheBoundedWait) {
  TDataExchange end;
  ASSERT_TRUE(end.Open(Name.c_str()));
  ASSERT_TRUE(end.Send("ZIZ.RR1 = 800\n"));
  const pid_t holder = SpawnHolder(Name, false);
  ASSERT_GT(holder, 0);
  const auto started = std::chrono::steady_clock::now();
  std::vector<uint8_t> received;
  EXPECT_FALSE(end.Send("ZIZ.RR1 = 900\n"));  // message not sent this time
  EXPECT_FALSE(end.Recv(received));           // nothing received this time
  EXPECT_FALSE(end.Clear());
  const auto spent = std::chrono::steady_clock::now() - started;
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  // Without a bound these calls would wait for as long as the holder lives; with it they
  // return after three short waits (the ceiling is loose for loaded machines).
  EXPECT_LT(spent, std::chrono::milliseconds(500));
  // The holder died: the next operation finds the mutex abandoned and takes nothing.
  EXPECT_FALSE(end.Recv(received));
  ASSERT_TRUE(end.Recv(received));
  EXPECT_EQ(RecordTexts(received), std::vector<std::string_view>{"ZIZ.RR1 = 800\n"});
}

TEST_F(Channel, AbandonedMutexWritesNothingThenWorksAgain) {
  TDataExchange end;
  ASSERT_TRUE(end.Open(Name.c_str()));
  const pid_t holder = SpawnHolder(Name, true);
  ASSERT_GT(holder, 0);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(end.Send("ZIZ.RR1 = 800\n"));
  EXPECT_EQ(RawChannel(Name).Field(4), 0u);
  EXPECT_TRUE(end.Send("ZIZ.RR1 = 801\n"));
  std::vector<uint8_t> received;
  ASSERT_TRUE(end.Recv(received));
  EXPECT_EQ(RecordTexts(received), std::vector<std::string_view>{"ZIZ.RR1 = 801\n"});
}

// A second process that truncates the object `name` to `size` bytes and exits.
bool PeerTruncates(const std::string& name, off_t size) {
  const pid_t child = fork();
  if (child == 0) {
    const int fd = shm_open(SharedMemory::SystemName(name.c_str()).c_str(), O_RDWR, 0);
    _exit(fd >= 0 && ftruncate(fd, size) == 0 ? 0 : 1);
  }
  int status = -1;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A peer that shrinks the object under an open channel cannot kill this process (it once
// did, with SIGBUS at the next access): every operation finds the channel damaged and
// touches nothing, and the end says why.
TEST_F(Channel, PeerShrinkingTheObjectMakesTheChannelDamagedNotFatal) {
  for (const off_t size : {off_t{0}, off_t{6}, off_t{4096}}) {
    SCOPED_TRACE(size);
    testing::RemoveChannel(Name);
    TDataExchange end;
    ASSERT_TRUE(end.Open(Name.c_str()));
    ASSERT_TRUE(end.Send("ZIZ.RR1 = 800\n"));
    ASSERT_TRUE(PeerTruncates("mem" + Name, size));
    std::vector<uint8_t> received;
    EXPECT_FALSE(end.Recv(received));
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(end.Send(std::string(3000, 'x')));
    EXPECT_FALSE(end.Clear());
    EXPECT_FALSE(end.Pending());
    EXPECT_TRUE(end.IsDamaged());
    EXPECT_NE(end.Problem().find("mem" + Name), std::string::npos) << end.Problem();
  }
}

// Bytes a faulty peer writes over the channel's mutex cost at most one dropped operation;
// they never abort the process.
TEST_F(Channel, PeerScribblingOverTheMutexDoesNotAbort) {
  TDataExchange end;
  ASSERT_TRUE(end.Open(Name.c_str()));
  {
    SharedMemory mutexObject;
    ASSERT_TRUE(mutexObject.Open(("mut" + Name).c_str(), 256));
    const uint32_t word = 0x40;
    for (size_t at = 0; at + 4 <= 256; at += 4) {
      std::memcpy(static_cast<char*>(mutexObject.Data()) + at, &word, 4);
    }
  }
  end.Send("ZIZ.RR1 = 800\n");  // may be dropped: the mutex looks abandoned
  ASSERT_TRUE(end.Send("ZIZ.RR1 = 801\n"));
  std::vector<uint8_t> received;
  ASSERT_TRUE(end.Recv(received));
  ASSERT_FALSE(RecordTexts(received).empty());
  EXPECT_EQ(RecordTexts(received).back(), "ZIZ.RR1 = 801\n");
  EXPECT_FALSE(end.IsDamaged());
}

// A message is a few KB at most: a longer record is not sent, and a batch beyond the cap
// (a peer that wrote 2 MB) is emptied unread instead of being copied and parsed.
TEST_F(Channel, MessagesBeyondTheCapAreNeitherSentNorRead) {
  TDataExchange end;
  ASSERT_TRUE(end.Open(Name.c_str()));
  RawChannel raw(Name);
  EXPECT_TRUE(end.Send(std::string(kMaxRecordLength - 1, 'x')));  // the longest record
  EXPECT_EQ(raw.Field(4), kMaxRecordLength + 4);
  ASSERT_TRUE(end.Clear());
  EXPECT_TRUE(end.Send(std::string(kMaxRecordLength, 'x')));  // dropped without notice
  EXPECT_EQ(raw.Field(4), 0u);

  std::vector<uint8_t> batch;
  AppendRecord(batch, "ZIZ.CURRENT.TRIAL = 1;\n" + std::string(2000000, 'x'));
  std::memcpy(raw.Buffer(), batch.data(), batch.size());
  raw.SetField(4, static_cast<uint32_t>(batch.size()));
  std::vector<uint8_t> received;
  EXPECT_FALSE(end.Recv(received));
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(raw.Field(4), 0u) << "emptied, so that the peer can send again";
  EXPECT_FALSE(end.IsDamaged());
}

// A channel left from an earlier run with a damaged header: the program's end (which may
// repair it) sets it up afresh; the game's end refuses it and says why.
TEST_F(Channel, StaleDamagedChannelIsRepairedByTheProgramsEndOnly) {
  struct Case {
    const char* what;
    uint32_t sizeField;
    off_t objectSize;
  };
  for (const Case& c :
       {Case{"no buffer", 9, kChannelMappingSize},
        Case{"size beyond the object", kChannelMappingSize, 4096},
        Case{"huge size", 0xffffffffu, kChannelMappingSize}, Case{"cut object", 0, 6}}) {
    SCOPED_TRACE(c.what);
    testing::RemoveChannel(Name);
    {
      RawChannel raw(Name);
      raw.SetField(0, c.sizeField);
      raw.SetField(4, 77);
    }
    ASSERT_TRUE(PeerTruncates("mem" + Name, c.objectSize));
    TDataExchange game;
    EXPECT_FALSE(game.Open(Name.c_str()));
    EXPECT_NE(game.Problem().find("mem" + Name), std::string::npos) << game.Problem();
    TDataExchange program;
    ASSERT_TRUE(program.Open(Name.c_str(), TDamagedChannel::Repair)) << program.Problem();
    EXPECT_EQ(program.BufferSize(), 2097143u);
    RawChannel raw(Name);
    EXPECT_EQ(raw.Field(0), kChannelMappingSize);
    EXPECT_EQ(raw.Field(4), 0u);
    ASSERT_TRUE(game.Open(Name.c_str())) << "usable by the game again";
    ASSERT_TRUE(game.Send("CONTROL.STATE = LOAD;\n"));
    std::vector<uint8_t> received;
    ASSERT_TRUE(program.Recv(received));
    EXPECT_EQ(RecordTexts(received), std::vector<std::string_view>{"CONTROL.STATE = LOAD;\n"});
  }
}

}  // namespace
}  // namespace velmora
