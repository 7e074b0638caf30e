// The Qt-free record-file codec, "badrr.dat" and whole-file replacement, on real files in
// a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "acquisition/record_codec.h"
#include "acquisition/recording_beats.h"
#include "acquisition/whole_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder holding one recording folder. googletest builds a fresh
// fixture per test, so files written by one test are never seen by another.
class RecordingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's inside the buffer it is given, so the pattern has to be a writable
    // string, and Folder may be taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "velmora-codec-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    Prefix = (Folder / "Testblock0001").string() + "/";
    fs::create_directories(Prefix);
  }
  void TearDown() override {
    // The error_code overload reports a failed removal through `ec` instead of throwing out of
    // TearDown; the result is deliberately not checked.
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
  // A failed read marks the test as failed but does not stop it: ASSERT_* needs a function
  // returning void, so the caller goes on with whatever `bytes` holds.
  std::string Read(const fs::path& file) const {
    std::string bytes, error;
    EXPECT_TRUE(ReadWholeFile(file, bytes, error)) << error;
    return bytes;
  }
  // Every file of the folder, hidden ones too: nothing temporary may be left over.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no specified order. Sorting is bytewise, so upper case
    // comes first: "Testblock0001" before "badrr.dat".
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Folder;
  // Ends with a slash, so that Prefix + "RR.bfd" names a file inside the recording folder.
  std::string Prefix;
};

TEST(RecordCodec, RecordsAreLittleEndianFloatPairsAfterTheFirstNul) {
  // The length 55 below counts the closing NUL; without it the std::string constructor would stop
  // before that byte.
  const std::string header = EncodeRecordHeader(kRecalculatedOwnerName);
  EXPECT_EQ(header,
            std::string("ECG DATA FILE\r\nVersion=1.01\r\nPatient=Ziveduzud\r\n<DATA>\0", 55));
  // The first NUL marks where the records begin, so a NUL inside the owner name must not reach the
  // header: "A\0B" is encoded as "AB".
  EXPECT_EQ(EncodeRecordHeader(std::string("A\0B", 3)), EncodeRecordHeader("AB"));

  // Both numbers are exact in binary, so the bytes can be spelled out: 1.5f is 0x3FC00000, stored
  // as 00 00 C0 3F, and 812.25f is 0x444B1000, stored as 00 10 4B 44, time before value.
  const std::vector<TRecordPair> pairs = {{1.5f, 812.25f}, {2.25f, -3.0f}};
  const std::string file = EncodeRecordFile(kRecalculatedOwnerName, pairs);
  EXPECT_EQ(file.substr(header.size(), 8), std::string("\x00\x00\xC0\x3F\x00\x10\x4B\x44", 8));
  const struct {
    const char* what;
    std::string bytes;
    std::size_t count;
  } cases[] = {
      {"two records", file, 2},   {"a cut last record", file + "\x01\x02\x03", 2},
      {"header only", header, 0}, {"no NUL: no records", std::string(40, 'x'), 0},
      {"empty", "", 0},           {"NUL at the very end", std::string("abc\0", 4), 0},
  };
  for (const auto& c : cases) {
    const std::vector<TRecordPair> decoded = DecodeRecordFile(c.bytes);
    ASSERT_EQ(decoded.size(), c.count) << c.what;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
      EXPECT_EQ(decoded[i].Time, pairs[i].Time) << c.what;
      EXPECT_EQ(decoded[i].Value, pairs[i].Value) << c.what;
    }
  }
  // DecodeRecords takes bare records: the text before the first NUL and the NUL itself are already
  // cut off here.
  EXPECT_EQ(DecodeRecords(file.substr(header.size())).size(), 2u);
}

TEST(ExcludedIntervals, PositionsAreDecimalLinesWithoutBlanksOrLeadingZeros) {
  const struct {
    std::string text;
    std::vector<std::size_t> positions;
  } cases[] = {
      {"1\r\n5\r\n", {1, 5}},
      {"12\n3", {3, 12}},    // LF alone and no final line end; sorted
      {"4\r4\r\n4\n", {4}},  // repeats once
      {"07\r\n 7\r\n7 \r\n-7\r\n+7\r\n0\r\n\r\nx\r\n", {}},
      {"99999999999999999999999\r\n2\r\n", {2}},  // far too long to name a beat
      {"", {}},
      {"1\r\n007\r\n12\r\n-3\r\n+4\r\n 5\r\n6 \r\nabc\r\n99999999999999999999\r\n8\n\r\n0\r\n"
       "123456789\r\n9",
       {1, 8, 9, 12, 123456789}},
      {std::string(1 << 20, '\xff'), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseExcludedIntervals(c.text), c.positions) << c.text;
  }
  // Positions count from 1, so "2" flags beats[1]. 9 lies past the four beats and is ignored,
  // which is why formatting the list gives back just 2 and 4.
  TRRList beats(4);
  ApplyExcludedIntervals("2\r\n4\r\n9\r\n", beats);
  EXPECT_FALSE(beats[0].IsBad);
  EXPECT_TRUE(beats[1].IsBad);
  EXPECT_TRUE(beats[3].IsBad);
  EXPECT_EQ(FormatExcludedIntervals(beats), "2\r\n4\r\n");
  EXPECT_EQ(FormatExcludedIntervals(TRRList(3)), "");
}

TEST(RecordingBeats, TimesPastFourHoursKeepTheirMilliseconds) {
  // 80000.5 s is a 32-bit float; x 1000 in 32 bits it would be 80000496 ms.
  const std::vector<TRecordPair> records = {{80000.5f, 801}, {80001.5f, 1000}};
  const TRRList beats = BeatsFromRecords(records);
  ASSERT_EQ(beats.size(), 2u);
  EXPECT_EQ(beats[0].Rtime, 80000500.0);
  EXPECT_EQ(beats[1].Rtime - beats[0].Rtime, 1000.0);
}

// Beats hold milliseconds as doubles, while the file holds seconds as 32-bit floats, with the
// interval to the following beat as the value: 1212.25 - 400 = 812.25.
TEST_F(RecordingFiles, SavedBeatsLoadAgainWithTheirExclusions) {
  TRRList beats(3);
  beats[0].Rtime = 400;
  beats[1].Rtime = 1212.25;
  beats[2].Rtime = 2000;
  beats[1].IsBad = true;
  std::string error;
  ASSERT_TRUE(SaveRecordingBeats(Prefix, beats, "\xC8\xE2\xE0\xED", error)) << error;
  EXPECT_EQ(Read(Prefix + "badrr.dat"), "2\r\n");
  const std::vector<TRecordPair> records = DecodeRecordFile(Read(Prefix + "RR.bfd"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Time, 0.4f);
  EXPECT_EQ(records[0].Value, 812.25f);  // the interval to the next beat
  EXPECT_EQ(records[1].Value, 787.75f);
  EXPECT_EQ(records[2].Value, 0.0f);  // the last beat has none
  EXPECT_TRUE(Read(Prefix + "RR.bfd").starts_with(EncodeRecordHeader("\xC8\xE2\xE0\xED")));

  TRRList loaded;
  ASSERT_TRUE(LoadRecordingBeats(Prefix, loaded, error)) << error;
  ASSERT_EQ(loaded.size(), 3u);
  // 1.21225 s has no exact float. Rounding is off by at most about 6e-8 s there, or 6e-5 ms, which
  // the tolerance of 1e-4 ms covers.
  EXPECT_NEAR(loaded[1].Rtime, 1212.25, 1e-4);
  EXPECT_EQ(std::vector<bool>({loaded[0].IsBad, loaded[1].IsBad, loaded[2].IsBad}),
            std::vector<bool>({false, true, false}));

  // Including the interval again deletes "badrr.dat"; no beats at all delete "RR.bfd".
  beats[1].IsBad = false;
  ASSERT_TRUE(SaveRecordingBeats(Prefix, beats, "", error)) << error;
  EXPECT_EQ(Names(Prefix), std::vector<std::string>{"RR.bfd"});
  ASSERT_TRUE(SaveRecordingBeats(Prefix, {}, "", error)) << error;
  EXPECT_TRUE(Names(Prefix).empty());
  // `loaded` still holds the three beats of the earlier load, so this also shows that loading
  // replaces the list rather than adding to it.
  ASSERT_TRUE(LoadRecordingBeats(Prefix, loaded, error)) << error;
  EXPECT_TRUE(loaded.empty());  // a recording without files has no beats, and no error
}

TEST_F(RecordingFiles, DisorderedBeatsAreDroppedAfterTheirPositionsWereApplied) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Stored beats 1..6; "badrr.dat" flags the 3rd and the 6th as the file holds them.
  const std::vector<TRecordPair> records = {{1, 0}, {nan, 0}, {2, 0}, {2, 0}, {inf, 0}, {3, 0}};
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(Prefix + "RR.bfd", std::ios::binary) << EncodeRecordFile("X", records);
  std::ofstream(Prefix + "badrr.dat", std::ios::binary) << "3\r\n6\r\n";
  TRRList beats;
  std::size_t dropped = 0;
  std::string error;
  // NaN, the second 2 and infinity are dropped. Position 3 is the first 2 and position 6 is the 3,
  // so the flags end up on the last two beats kept. Applied after dropping, position 3 would flag
  // just the last beat and position 6 none.
  ASSERT_TRUE(LoadRecordingBeats(Prefix, beats, error, &dropped)) << error;
  EXPECT_EQ(dropped, 3u);
  ASSERT_EQ(beats.size(), 3u);
  EXPECT_EQ(std::vector<double>({beats[0].Rtime, beats[1].Rtime, beats[2].Rtime}),
            std::vector<double>({1000, 2000, 3000}));
  EXPECT_EQ(std::vector<bool>({beats[0].IsBad, beats[1].IsBad, beats[2].IsBad}),
            std::vector<bool>({false, true, true}));

  // A "badrr.dat" far too large to be ours (sparse) is not read: the beats stay, unflagged.
  fs::resize_file(Prefix + "badrr.dat", kMaxExcludedIntervalsBytes + 1);
  // False does not mean that there are no beats: the list is filled from "RR.bfd" even though the
  // exclusions failed. It held two flagged beats before this call, so finding none flagged shows
  // it was rebuilt.
  EXPECT_FALSE(LoadRecordingBeats(Prefix, beats, error, &dropped));
  EXPECT_NE(error.find("badrr.dat: too large"), std::string::npos) << error;
  ASSERT_EQ(beats.size(), 3u);
  EXPECT_TRUE(std::none_of(beats.begin(), beats.end(), [](const TRRData& b) { return b.IsBad; }));
}

TEST_F(RecordingFiles, AtomicWriteReplacesWholeOrNotAtAll) {
  const fs::path file = Folder / "badrr.dat";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, "1\r\n", error)) << error;
  ASSERT_TRUE(WriteFileAtomically(file, "2\r\n", error)) << error;
  EXPECT_EQ(Read(file), "2\r\n");
  EXPECT_EQ(Names(Folder), (std::vector<std::string>{"Testblock0001", "badrr.dat"}));

  // A destination that cannot be created names the file and the reason.
  EXPECT_FALSE(WriteFileAtomically(Folder / "missing" / "RR.bfd", "x", error));
  EXPECT_NE(error.find("missing/RR.bfd: cannot create: No such file or directory"),
            std::string::npos)
      << error;

  // Not committed: the old content stays and nothing is left beside it.
  {
    // The inner braces destroy `out` before the checks below, and that destruction without a
    // commit is what discards the new content.
    TAtomicFile out;
    ASSERT_TRUE(out.Open(file, error)) << error;
    ASSERT_TRUE(out.Write("3\r\n", error)) << error;
  }
  EXPECT_EQ(Read(file), "2\r\n");
  EXPECT_EQ(Names(Folder).size(), 2u);
}

TEST_F(RecordingFiles, OnlyRegularFilesAreRead) {
  const fs::path fifo = Folder / "fifo";
  // Nobody ever writes to this pipe, so a plain blocking open for reading would hang the test.
  // Likewise /dev/zero has no end, and reading it without a size limit would never finish.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(Folder / "big") << std::string(100, 'x');
  const struct {
    fs::path file;
    std::size_t limit;
    const char* message;
  } cases[] = {
      {fifo, kNoSizeLimit, "fifo: not a regular file"},
      {"/dev/zero", kNoSizeLimit, "/dev/zero: not a regular file"},
      {Folder, kNoSizeLimit, "is a folder, not a file"},
      {Folder / "big", 99, "big: too large (100 bytes)"},
      {Folder / "gone", kNoSizeLimit, "gone: cannot open: No such file or directory"},
  };
  for (const auto& c : cases) {
    // Starts non-empty so that the last check proves a failed read clears the output instead of
    // leaving old content in it.
    std::string bytes = "stale";
    std::string error;
    EXPECT_FALSE(ReadWholeFile(c.file, bytes, error, c.limit)) << c.file;
    // Searches for a part of the message, because the full path contains the random folder name.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
  }
  // Two spellings of one path must count as the same file.
  EXPECT_TRUE(IsSameFile(Folder / "big", Folder / "." / "big"));
  EXPECT_FALSE(IsSameFile(Folder / "big", fifo));
}

}  // namespace
}  // namespace velmora
