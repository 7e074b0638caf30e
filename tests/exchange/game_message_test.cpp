// The records and scripts of the game channels: what the program sends byte for byte, and
// what it makes of the game's messages, damaged ones included.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exchange/game_message.h"

namespace velmora {
namespace {

std::vector<uint8_t> Records(std::initializer_list<std::string_view> texts) {
  std::vector<uint8_t> batch;
  for (const std::string_view text : texts) {
    AppendRecord(batch, text);
  }
  return batch;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (const int value : values) {
    bytes.push_back(static_cast<uint8_t>(value));
  }
  return bytes;
}

TEST(GameRecords, RecordIsLengthTextAndZero) {
  // A record of text length n occupies n + 5 bytes: L = n + 1, little-endian.
  EXPECT_EQ(Records({"ab"}), Bytes({3, 0, 0, 0, 'a', 'b', 0}));
  const std::string twenty(20, 'x');
  EXPECT_EQ(Records({twenty}).size(), 25u);
}

TEST(GameRecords, DamagedBatchesYieldNothingAndReadNoFurther) {
  struct Case {
    const char* what;
    std::vector<uint8_t> batch;
    std::optional<std::string> first;
  };
  const std::vector<Case> cases = {
      {"sound record", Bytes({4, 0, 0, 0, 'a', 'b', 'c', 0}), "abc"},
      {"empty batch", {}, std::nullopt},
      {"length field cut", Bytes({4, 0, 0}), std::nullopt},
      {"length 0", Bytes({0, 0, 0, 0, 'a', 0}), std::nullopt},
      {"length past the batch", Bytes({9, 0, 0, 0, 'a', 'b', 0}), std::nullopt},
      {"huge length", Bytes({0xff, 0xff, 0xff, 0xff, 'a', 0}), std::nullopt},
      {"no terminating zero", Bytes({3, 0, 0, 0, 'a', 'b', 'c'}), std::nullopt},
      {"byte outside the code page", Bytes({3, 0, 0, 0, 'a', 0x98, 0}), std::nullopt},
      {"text ends at its first zero", Bytes({4, 0, 0, 0, 'a', 0, 'b', 0}), "a"},
      {"Cyrillic is sound", Bytes({3, 0, 0, 0, 0xc8, 0xe2, 0}), "\xc8\xe2"},
      {"garbage after a sound first record", Bytes({2, 0, 0, 0, 'a', 0, 7, 7}), "a"},
      {"the longest record", Records({"ZIZ.CURRENT.TRIAL = 1;\n" + std::string(4072, 'x')}),
       "ZIZ.CURRENT.TRIAL = 1;\n" + std::string(4072, 'x')},
      {"a record beyond the cap", Records({"ZIZ.CURRENT.TRIAL = 1;\n" + std::string(4073, 'x')}),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto first = FirstRecordText(c.batch);
    ASSERT_EQ(first.has_value(), c.first.has_value());
    if (first) {
      EXPECT_EQ(std::string(*first), *c.first);
    }
  }
}

TEST(GameRecords, AllRecordsUpToTheFirstDamagedOne) {
  std::vector<uint8_t> batch = Records({"one", "two"});
  {
    bool damaged = false;
    std::vector<uint8_t> capped = batch;
    AppendRecord(capped, std::string(kMaxRecordLength, 'x'));  // one byte too long
    EXPECT_EQ(RecordTexts(capped, &damaged).size(), 2u);
    EXPECT_TRUE(damaged);
  }
  batch.insert(batch.end(), {50, 0, 0, 0, 'x'});
  bool damaged = false;
  const auto texts = RecordTexts(batch, &damaged);
  EXPECT_TRUE(damaged);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "two");
  RecordTexts(Records({"one"}), &damaged);
  EXPECT_FALSE(damaged);
}

TEST(GameScripts, SplitsLinesAtTheFirstEquals) {
  const auto lines = ParseScript("A = 1\r\nB=x = y\rC\n\nD = = \n");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].Name, "A");
  EXPECT_EQ(lines[0].Value, "1");
  EXPECT_EQ(lines[1].Name, "B");
  EXPECT_EQ(lines[1].Value, "x=y");
  EXPECT_EQ(lines[2].Name, "C");
  EXPECT_EQ(lines[2].Value, "");
  EXPECT_EQ(lines[3].Name, "");
  // " = = " becomes "==" before the split: name "D", value "=" plus the blank left over.
  EXPECT_EQ(lines[4].Name, "D");
  EXPECT_EQ(lines[4].Value, "= ");
}

TEST(GameScripts, EventsOfTheMessageTable) {
  using E = TGameEvent;
  struct Case {
    const char* text;
    std::vector<E> events;
  };
  const std::vector<Case> cases = {
      {"CONTROL.STATE = LOAD;", {E::SetupRequest}},
      {"CONTROL.STATE = EXIT;\n", {E::GameExit}},
      {"ZIZ.CURRENT.TRIAL = 1;", {E::TrialStart}},
      {"ZIZ.CURRENT.TRIAL = \"\";", {E::TrialEnd}},
      {"ZIZ.CURRENT.TRIAL=\"\";", {E::TrialEnd}},
      {"ZIZ.CURRENT.TRIAL = anything", {E::TrialStart}},
      {"ZIZ.CURRENT.TRIAL = \"\"; \n", {E::TrialStart}},  // not exactly the empty text
      {"CONTROL.STATE = load;", {}},                      // values compare exactly
      {"control.state = LOAD;", {}},
      {"CONTROL.STATE = PAUSE;\nSOMETHING = 1\n", {}},
      {"ZIZ.CURRENT.TRIAL = \"\";\nCONTROL.STATE = EXIT;", {E::TrialEnd, E::GameExit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GameEvents(c.text), c.events);
  }
}

TEST(GameScripts, ProgramMessagesByteForByte) {
  EXPECT_EQ(RRMessage(812.6), "ZIZ.RR1 = 813\n");
  EXPECT_EQ(RRMessage(812.5), "ZIZ.RR1 = 812\n");  // ties to even, like the rest of the program
  EXPECT_EQ(RRMessage(813.5), "ZIZ.RR1 = 814\n");
  // The player Иван in Windows-1251.
  EXPECT_EQ(SetupMessage("\xc8\xe2\xe0\xed"),
            "ZIZ.TYPE = RR1\nCONTROL.PLAYER = \xc8\xe2\xe0\xed\n");
  // A name cannot smuggle in lines of its own.
  EXPECT_EQ(SetupMessage("A\nSYS.EXIT = 1"), "ZIZ.TYPE = RR1\nCONTROL.PLAYER = A SYS.EXIT = 1\n");
  // However long the name, the reply stays within the cap that the game reads.
  const std::string reply = SetupMessage(std::string(10000, 'n'));
  EXPECT_LT(reply.size(), kMaxRecordLength);
  EXPECT_TRUE(reply.ends_with("nnn\n"));
  EXPECT_STREQ(kExitMessage, "SYS.EXIT = 1\n");
  EXPECT_EQ(GameEvents(TrialStartMessage(2)), std::vector{TGameEvent::TrialStart});
  EXPECT_EQ(GameEvents(TrialEndMessage()), std::vector{TGameEvent::TrialEnd});
}

}  // namespace
}  // namespace velmora
