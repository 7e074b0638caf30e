// The channel ends over real shared memory: layout, capacity, damaged fields planted as a
// foreign process could, and a peer process that holds the mutex or dies holding it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "sessions/exchange/data_exchange.h"
#include "sessions/exchange/game_message.h"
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

}  // namespace
}  // namespace velmora
