// The Qt-free record-file codec, "badrr.dat" and whole-file replacement, on real files in
// a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "acquisition/beat_pair_file.h"
#include "acquisition/record_codec.h"
#include "examination/recording_beats.h"
#include "platform/whole_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Each test works on real files in its own temporary folder. The tests follow a recording from the
// byte codec through saving and loading to a save killed half way. "RR.bfd" holds the beats,
// "badrr.dat" the excluded positions, and "RRpair.dat" ties the two together by a digest of the
// beat file and adds exact times. Folder is the temporary root and Prefix one recording inside it,
// ending in a slash so that a file name can be appended directly.
class RecordingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmora-codec-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the folder's
    // name is known only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    Prefix = (Folder / "Testblock0001").string() + "/";
    fs::create_directories(Prefix);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw, so a failed cleanup cannot turn a passing test into
    // a failing one.
    fs::remove_all(Folder, ec);
  }
  std::string Read(const fs::path& file) const {
    std::string bytes, error;
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
    // string.
    EXPECT_TRUE(ReadWholeFile(file, bytes, error)) << error;
    return bytes;
  }
  // Every file of the folder, hidden ones too: nothing temporary may be left over.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets callers compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Folder;
  std::string Prefix;
};

TEST(RecordCodec, RecordsAreLittleEndianFloatPairsAfterTheFirstNul) {
  const std::string header = EncodeRecordHeader(kRecalculatedOwnerName);
  EXPECT_EQ(header,
            std::string("ECG DATA FILE\r\nVersion=1.01\r\nPatient=Ziveduzud\r\n<DATA>\0", 55));
  // Records start after the first NUL, so a NUL kept inside the owner's name would end the header
  // early and turn the rest of it into records.
  EXPECT_EQ(EncodeRecordHeader(std::string("A\0B", 3)), EncodeRecordHeader("AB"));

  const std::vector<TRecordPair> pairs = {{1.5f, 812.25f}, {2.25f, -3.0f}};
  const std::string file = EncodeRecordFile(kRecalculatedOwnerName, pairs);
  // 1.5f is 0x3FC00000 and 812.25f is 0x444B1000, each written lowest byte first. The length 8 is
  // explicit because the literal begins with a NUL.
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
  // DecodeRecords takes the bytes after the header, whereas DecodeRecordFile looks for the NUL
  // itself.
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
    // A malformed line is skipped by itself: the well-formed lines around it still count, and the
    // result is ascending whatever the order in the file.
    EXPECT_EQ(ParseExcludedIntervals(c.text), c.positions) << c.text;
  }
  TRRList beats(4);
  // Positions are 1-based, so "2" flags beats[1]. Position 9 is past the four beats and is
  // ignored.
  ApplyExcludedIntervals("2\r\n4\r\n9\r\n", beats);
  EXPECT_FALSE(beats[0].IsBad);
  EXPECT_TRUE(beats[1].IsBad);
  EXPECT_TRUE(beats[3].IsBad);
  EXPECT_EQ(FormatExcludedIntervals(beats), "2\r\n4\r\n");
  // With nothing flagged the text is empty, without even a line end.
  EXPECT_EQ(FormatExcludedIntervals(TRRList(3)), "");
}

TEST(RecordingBeats, TimesPastFourHoursKeepTheirMilliseconds) {
  // 80000.5 s is a 32-bit float; x 1000 in 32 bits it would be 80000496 ms.
  const std::vector<TRecordPair> records = {{80000.5f, 801}, {80001.5f, 1000}};
  const TRRList beats = BeatsFromRecords(records);
  ASSERT_EQ(beats.size(), 2u);
  EXPECT_EQ(beats[0].Rtime, 80000500.0);
  // The stored Value of the first record is 801, but the beats are 1000 ms apart: the times
  // decide, not the stored intervals.
  EXPECT_EQ(beats[1].Rtime - beats[0].Rtime, 1000.0);
}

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
  // 1212.25 - 400 = 812.25, and below it 2000 - 1212.25 = 787.75.
  EXPECT_EQ(records[0].Value, 812.25f);  // the interval to the next beat
  EXPECT_EQ(records[1].Value, 787.75f);
  EXPECT_EQ(records[2].Value, 0.0f);  // the last beat has none
  // The owner's bytes are not ASCII and must reach the header unconverted.
  EXPECT_TRUE(Read(Prefix + "RR.bfd").starts_with(EncodeRecordHeader("\xC8\xE2\xE0\xED")));

  TRRList loaded;
  ASSERT_TRUE(LoadRecordingBeats(Prefix, loaded, error)) << error;
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_NEAR(loaded[1].Rtime, 1212.25, 1e-4);
  EXPECT_EQ(std::vector<bool>({loaded[0].IsBad, loaded[1].IsBad, loaded[2].IsBad}),
            std::vector<bool>({false, true, false}));

  // Including the interval again deletes "badrr.dat"; no beats at all delete "RR.bfd".
  beats[1].IsBad = false;
  ASSERT_TRUE(SaveRecordingBeats(Prefix, beats, "", error)) << error;
  // "RRpair.dat" stays even when nothing is excluded, since it also carries the exact times.
  EXPECT_EQ(Names(Prefix), (std::vector<std::string>{"RR.bfd", "RRpair.dat"}));
  ASSERT_TRUE(SaveRecordingBeats(Prefix, {}, "", error)) << error;
  EXPECT_TRUE(Names(Prefix).empty());
  ASSERT_TRUE(LoadRecordingBeats(Prefix, loaded, error)) << error;
  EXPECT_TRUE(loaded.empty());  // a recording without files has no beats, and no error
}

TEST_F(RecordingFiles, DisorderedBeatsAreDroppedAfterTheirPositionsWereApplied) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Stored beats 1..6; "badrr.dat" flags the 3rd and the 6th as the file holds them.
  const std::vector<TRecordPair> records = {{1, 0}, {nan, 0}, {2, 0}, {2, 0}, {inf, 0}, {3, 0}};
  std::ofstream(Prefix + "RR.bfd", std::ios::binary) << EncodeRecordFile("X", records);
  std::ofstream(Prefix + "badrr.dat", std::ios::binary) << "3\r\n6\r\n";
  TRRList beats;
  std::size_t dropped = 0;
  std::string error;
  // Records 1, 3 and 6 survive; the NaN, the repeated 2 s and the infinity go. Flags 3 and 6
  // therefore land on the beats at 2000 and 3000 ms. Applied after the dropping, position 3 would
  // hit the beat at 3000 ms and position 6 none.
  ASSERT_TRUE(LoadRecordingBeats(Prefix, beats, error, &dropped)) << error;
  EXPECT_EQ(dropped, 3u);
  ASSERT_EQ(beats.size(), 3u);
  EXPECT_EQ(std::vector<double>({beats[0].Rtime, beats[1].Rtime, beats[2].Rtime}),
            std::vector<double>({1000, 2000, 3000}));
  EXPECT_EQ(std::vector<bool>({beats[0].IsBad, beats[1].IsBad, beats[2].IsBad}),
            std::vector<bool>({false, true, true}));

  // A "badrr.dat" far too large to be ours (sparse) is not read: the beats stay, unflagged.
  fs::resize_file(Prefix + "badrr.dat", kMaxExcludedIntervalsBytes + 1);
  // False does not mean that there are no beats. The list is still filled, and the error tells
  // what could not be used, so a caller must not discard the beats on false alone.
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
  // The exact list also shows that two successful writes left no temporary file behind.
  EXPECT_EQ(Names(Folder), (std::vector<std::string>{"Testblock0001", "badrr.dat"}));

  // A destination that cannot be created names the file and the reason.
  EXPECT_FALSE(WriteFileAtomically(Folder / "missing" / "RR.bfd", "x", error));
  EXPECT_NE(error.find("missing/RR.bfd: cannot create: No such file or directory"),
            std::string::npos)
      << error;

  // Not committed: the old content stays and nothing is left beside it.
  {
    // Leaving this scope without Commit abandons the new content; the destructor has to remove the
    // unfinished file.
    TAtomicFile out;
    ASSERT_TRUE(out.Open(file, error)) << error;
    ASSERT_TRUE(out.Write("3\r\n", error)) << error;
  }
  EXPECT_EQ(Read(file), "2\r\n");
  EXPECT_EQ(Names(Folder).size(), 2u);
}

TEST_F(RecordingFiles, OnlyRegularFilesAreRead) {
  const fs::path fifo = Folder / "fifo";
  // Opening a FIFO for reading normally blocks until a writer appears, and "/dev/zero" has no end.
  // A reader that did not look at the file type would hang here.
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
    // The old content shows that a failed read empties the output, so a caller cannot mistake
    // earlier bytes for the file's.
    std::string bytes = "stale";
    std::string error;
    EXPECT_FALSE(ReadWholeFile(c.file, bytes, error, c.limit)) << c.file;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
  }
  // The two paths differ as text, so comparing names would not be enough.
  EXPECT_TRUE(IsSameFile(Folder / "big", Folder / "." / "big"));
  EXPECT_FALSE(IsSameFile(Folder / "big", fifo));
}

// Beats at `intervals` (ms) from `start` ms; the intervals starting at the 1-based
// positions `excluded` flagged.
TRRList Beats(const std::vector<double>& intervals, std::vector<std::size_t> excluded = {},
              double start = 0) {
  // One beat more than intervals: {800, 810} from 0 gives beats at 0, 800 and 1610 ms.
  TRRList beats(1);
  beats[0].Rtime = start;
  for (double interval : intervals) {
    beats.push_back(TRRData{});
    // The new beat is already in the list, so its predecessor is at size() - 2.
    beats.back().Rtime = beats[beats.size() - 2].Rtime + interval;
  }
  for (std::size_t position : excluded) {
    // at() throws for a position past the end, and for 0, where the subtraction wraps round, so a
    // wrong test table fails instead of writing outside the list.
    beats.at(position - 1).IsBad = true;
  }
  return beats;
}

std::vector<double> Times(const TRRList& beats) {
  std::vector<double> times;
  for (const TRRData& beat : beats) {
    times.push_back(beat.Rtime);
  }
  return times;
}

// The same beats to a microsecond: 32-bit seconds do not hold 0.81 s exactly.
bool SameTimes(const TRRList& beats, const TRRList& expected) {
  // The sizes are compared first because this form of std::equal reads as many elements from the
  // second list as the first one has.
  return beats.size() == expected.size() && std::equal(beats.begin(), beats.end(), expected.begin(),
                                                       [](const TRRData& a, const TRRData& b) {
                                                         return std::abs(a.Rtime - b.Rtime) < 1e-3;
                                                       });
}

// Gives the positions in the form that Beats takes them, 1-based and ascending.
std::vector<std::size_t> Flagged(const TRRList& beats) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    if (beats[i].IsBad) {
      positions.push_back(i + 1);
    }
  }
  return positions;
}

TEST(BeatPairFile, RoundTripsAndRefusesWhatIsNotWhole) {
  TBeatPair pair;
  pair.Beats = DigestOf("abc");
  pair.TimesMs = {0.0, 800.25, 86'400'000.125};
  const std::string bytes = EncodeBeatPair(pair);
  // The fixed part is 60 bytes, followed by 8 bytes for each time: 84 here. The offsets changed
  // below follow from this sum: the version starts at byte 8 and the count at 8 + 4 + 8 + 32 = 52.
  ASSERT_EQ(bytes.size(), 8u + 4 + 8 + 32 + 8 + 3 * 8);
  TBeatPair decoded;
  ASSERT_TRUE(DecodeBeatPair(bytes, decoded));
  EXPECT_EQ(decoded.Beats, DigestOf("abc"));
  EXPECT_NE(decoded.Beats, DigestOf("abd"));
  EXPECT_EQ(decoded.TimesMs, pair.TimesMs);

  std::string version = bytes;
  version[8] = 2;
  std::string count = bytes;
  // Claims four times where the bytes of three follow.
  count[52] = 4;
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"empty", ""},
      {"cut in the times", bytes.substr(0, bytes.size() - 1)},
      {"a byte more", bytes + "x"},
      {"a time more", bytes + std::string(8, '\0')},
      {"another version", version},
      {"a count the times do not fill", count},
      {"another file", "ECG DATA FILE" + bytes},
  };
  for (const auto& c : damaged) {
    EXPECT_FALSE(DecodeBeatPair(c.bytes, decoded)) << c.what;
    // decoded still held three times from the successful call, so a refused file must clear them.
    EXPECT_TRUE(decoded.TimesMs.empty()) << c.what;
  }

  // Exact times belong to records whose 32-bit seconds are the times rounded.
  const std::vector<TRecordPair> records = {{0.0f, 0}, {0.80025f, 0}, {86400.0f, 0}};
  // 86,400,000.125 ms is 86400.000125 s. Floats there are 1/128 s apart, so it rounds to 86400.0f
  // and matches.
  EXPECT_TRUE(ExactTimesMatch(pair.TimesMs, records));
  // In turn: a time too few, a last time 0.9 s away from its record, a NaN, and a value beyond the
  // range of a float.
  for (const std::vector<double>& times :
       {std::vector<double>{0.0, 800.25}, std::vector<double>{0.0, 800.25, 86'400'900.0},
        std::vector<double>{0.0, 800.25, std::nan("")}, std::vector<double>{0.0, 800.25, 1e300}}) {
    EXPECT_FALSE(ExactTimesMatch(times, records)) << times.back();
  }
}

TEST_F(RecordingFiles, LongRecordingsKeepTheirExactTimesForEveryReader) {
  // 24 hours of 800 ms: 32-bit seconds step by 7.8 ms there.
  TRRList beats = Beats(std::vector<double>(108'000, 800.0), {}, 0);
  // Half a millisecond is far below the float step at 86400 s, so the exact comparison further
  // down can succeed only with the times from "RRpair.dat".
  beats.back().Rtime += 0.5;
  beats[100'000].IsBad = true;
  std::string error;
  ASSERT_TRUE(SaveRecordingBeats(Prefix, beats, "X", error)) << error;

  // Older readers: "RR.bfd" as it always was, the times in 32-bit seconds.
  const std::vector<TRecordPair> records = DecodeRecordFile(Read(Prefix + "RR.bfd"));
  ASSERT_EQ(records.size(), beats.size());
  // 107,000 intervals of 0.8 s make 85,600 s.
  EXPECT_EQ(records[107'000].Time, static_cast<float>(85'600.0));
  EXPECT_EQ(Read(Prefix + "badrr.dat"), "100001\r\n");

  TRRList loaded;
  ASSERT_TRUE(LoadRecordingBeats(Prefix, loaded, error)) << error;
  // Compared exactly and not with SameTimes: doubles must come back unchanged.
  EXPECT_EQ(Times(loaded), Times(beats));
  EXPECT_EQ(Flagged(loaded), std::vector<std::size_t>{100'001});
  // Without "RRpair.dat" the same file gives intervals off by milliseconds.
  fs::remove(Prefix + "RRpair.dat");
  // A missing "RRpair.dat" is no error; the times then come from the records.
  ASSERT_TRUE(LoadRecordingBeats(Prefix, loaded, error)) << error;
  double worst = 0;
  for (std::size_t i = 1; i < loaded.size(); ++i) {
    worst = std::max(worst, std::abs(loaded[i].Rtime - loaded[i - 1].Rtime - 800.0));
  }
  // 0.8 s is 102.4 float steps of 1/128 s, so neighbouring beats end up 102 or 103 steps apart,
  // 796.875 or 804.6875 ms. Each interval late in the recording is thus at least 3.125 ms off.
  EXPECT_GT(worst, 3.0);
}

TEST_F(RecordingFiles, ExclusionsOfAnotherBeatFileAreNotAppliedAndSaySo) {
  const TRRList saved = Beats({800, 810, 820, 830, 840}, {2, 4});
  std::string error;
  ASSERT_TRUE(SaveRecordingBeats(Prefix, saved, "X", error)) << error;
  const std::string pair = Read(Prefix + "RRpair.dat");
  // Seven beats against the six saved. Positions 2 and 4 exist in both lists, so exclusions
  // applied to the wrong beats would show up.
  const TRRList other = Beats({700, 700, 700, 700, 700, 700});
  std::string pair_damaged = pair;
  // Byte 30 lies within the 32 bytes that start at offset 20. The file keeps its size and still
  // decodes, but its digest no longer fits "RR.bfd"; the case cut to 60 bytes instead loses its
  // times and does not decode.
  pair_damaged[30] = static_cast<char>(pair_damaged[30] ^ 1);  // in the checksum
  const struct {
    const char* what;
    std::string records;
    std::string pair;
    bool excluded;  // "badrr.dat" is there
    TRRList beats;
    std::vector<std::size_t> flagged;
    const char* notice;  // "" when the load is clean
  } cases[] = {
      {"the pair as saved",
       EncodeRecordFile("X", EditedBeatRecords(saved)),
       pair,
       true,
       saved,
       {2, 4},
       ""},
      {"RR.bfd replaced since",
       EncodeRecordFile("X", EditedBeatRecords(other)),
       pair,
       true,
       other,
       {},
       "RR.bfd is not the one the beat edits were saved with"},
      {"RR.bfd replaced, nothing excluded",
       EncodeRecordFile("X", EditedBeatRecords(other)),
       pair,
       false,
       other,
       {},
       "RR.bfd is not the one"},
      {"another checksum",
       EncodeRecordFile("X", EditedBeatRecords(saved)),
       pair_damaged,
       true,
       saved,
       {},
       "RR.bfd is not the one"},
      {"a damaged RRpair.dat",
       EncodeRecordFile("X", EditedBeatRecords(saved)),
       pair.substr(0, 60),
       true,
       saved,
       {},
       "RRpair.dat is damaged: badrr.dat not used"},
      {"an older recording without RRpair.dat",
       EncodeRecordFile("X", EditedBeatRecords(other)),
       "",
       true,
       other,
       {2, 4},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The files are written directly, because SaveRecordingBeats would write a matching
    // "RRpair.dat" and no mismatch could arise.
    std::ofstream(Prefix + "RR.bfd", std::ios::binary | std::ios::trunc) << c.records;
    // Files of the previous case are still there. Without the removal, the case with no pair would
    // find the one before it.
    fs::remove(Prefix + "RRpair.dat");
    if (!c.pair.empty()) {
      std::ofstream(Prefix + "RRpair.dat", std::ios::binary) << c.pair;
    }
    fs::remove(Prefix + "badrr.dat");
    if (c.excluded) {
      std::ofstream(Prefix + "badrr.dat", std::ios::binary) << "2\r\n4\r\n";
    }
    TRRList loaded;
    error.clear();
    // A notice makes the load return false, although the beats are delivered in each case.
    EXPECT_EQ(LoadRecordingBeats(Prefix, loaded, error), std::string(c.notice).empty());
    // Finding an empty string succeeds in any text, so for clean cases the check above is the one
    // that counts.
    EXPECT_NE(error.find(c.notice), std::string::npos) << error;
    if (*c.notice != 0 && c.excluded) {
      EXPECT_NE(error.find("badrr.dat not used, no interval excluded"), std::string::npos) << error;
    }
    EXPECT_TRUE(SameTimes(loaded, c.beats)) << ::testing::PrintToString(Times(loaded));
    EXPECT_EQ(Flagged(loaded), c.flagged);
  }
}

// Set by the test before fork, so the child inherits the value in its copy of memory.
TBeatSaveStep gKillAt = TBeatSaveStep::FilesWritten;

// SIGKILL cannot be caught: no destructor or exit handler runs, and the folder stays exactly as
// the save had left it at that step.
void KillAtChosenStep(TBeatSaveStep step) {
  if (step == gKillAt) {
    ::raise(SIGKILL);
  }
}

TEST_F(RecordingFiles, SaveKilledAtAnyStepNeverAppliesExclusionsToOtherBeats) {
  const TRRList before = Beats({800, 810, 820, 830, 840, 850, 860}, {2, 5});
  const struct {
    const char* what;
    bool legacy;  // the old pair written by an older program: no "RRpair.dat"
    // Deleting a beat joins two intervals, 810 + 820 = 1630, and shifts later positions. The flags
    // change as well, so old flags on new beats, or new flags on old beats, can be told apart.
    TRRList after;
  } saves[] = {
      {"a beat deleted", false, Beats({800, 1630, 830, 840, 850, 860}, {3, 4})},
      {"a beat deleted, from an older pair", true, Beats({800, 1630, 830, 840, 850, 860}, {3, 4})},
      {"only the exclusions", false, Beats({800, 810, 820, 830, 840, 850, 860}, {6})},
      {"every exclusion dropped", true, Beats({800, 1630, 830, 840, 850, 860})},
      {"every beat deleted", false, TRRList{}},
  };
  const TBeatSaveStep steps[] = {TBeatSaveStep::FilesWritten, TBeatSaveStep::PairCommitted,
                                 TBeatSaveStep::ExclusionsCommitted,
                                 TBeatSaveStep::RecordsCommitted};
  for (const auto& save : saves) {
    for (TBeatSaveStep step : steps) {
      SCOPED_TRACE(std::string(save.what) + ", killed at step " +
                   std::to_string(static_cast<int>(step)));
      // Each pair of save and step starts from an empty folder, so leftovers of one kill cannot
      // influence the next.
      fs::remove_all(Prefix);
      fs::create_directories(Prefix);
      std::string error;
      // The hook is set in the child alone, so this save in the parent runs to its end.
      ASSERT_TRUE(SaveRecordingBeats(Prefix, before, "X", error)) << error;
      if (save.legacy) {
        fs::remove(Prefix + "RRpair.dat");
      }
      gKillAt = step;
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        SetBeatSaveHook(KillAtChosenStep);
        std::string why;
        SaveRecordingBeats(Prefix, save.after, "X", why);
        ::_exit(3);  // the step was never reached
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // WTERMSIG has a meaning only when WIFSIGNALED holds, hence the order.
      const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      // A save without beats deletes and ends early: it reaches only the first step.
      EXPECT_TRUE(killed || (save.after.empty() && step != TBeatSaveStep::FilesWritten));

      TRRList loaded;
      error.clear();
      const bool clean = LoadRecordingBeats(Prefix, loaded, error);
      const bool old_beats = SameTimes(loaded, before);
      // When only the exclusions change, both comparisons are true, and the check for a clean load
      // then accepts either the old or the new set of flags.
      const bool new_beats = SameTimes(loaded, save.after);
      EXPECT_TRUE(old_beats || new_beats);
      if (clean) {
        // Exclusions only with the beats they were saved with.
        EXPECT_TRUE((old_beats && Flagged(loaded) == Flagged(before)) ||
                    (new_beats && Flagged(loaded) == Flagged(save.after)))
            << ::testing::PrintToString(Flagged(loaded));
      } else {
        // Beats whose exclusions cannot be vouched for are read without any, and say so.
        EXPECT_TRUE(Flagged(loaded).empty());
        // The one acceptable reason is a digest mismatch; a damaged pair file would mean that a
        // half-written file had become visible.
        EXPECT_NE(error.find("RR.bfd is not the one"), std::string::npos) << error;
      }

      // Opening the recording again removes the hidden new files the killed save left.
      RemoveInterruptedBeatSaves(Prefix);
      for (const std::string& name : Names(Prefix)) {
        // The hidden new files begin with a dot, as the next test shows.
        EXPECT_NE(name.front(), '.') << name;
      }
    }
  }
}

TEST_F(RecordingFiles, OnlyNewFilesNoWriterHoldsAreRemoved) {
  const fs::path rr = Prefix + "RR.bfd";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(rr, "old", error)) << error;
  TAtomicFile live;
  // From here a hidden new file stands beside "RR.bfd" and is held by a writer in this process.
  ASSERT_TRUE(live.Open(rr, error)) << error;
  ASSERT_TRUE(live.Write("new", error)) << error;
  // Left by a killed save: the same name pattern, no writer holds it.
  std::ofstream(Prefix + ".RR.bfd.Ab3dE9") << "half";
  // The suffix is longer than the six characters of the removable one above, so the name does not
  // fit the pattern.
  std::ofstream(Prefix + ".RR.bfd.toolongname") << "not ours";
  // Belongs to recordings with the prefix "2_" in the same folder; a sweep for one prefix must
  // leave the others alone.
  std::ofstream(Prefix + ".2_RR.bfd.Ab3dE9") << "another prefix";
  EXPECT_EQ(RemoveInterruptedBeatSaves(Prefix), 1u);
  EXPECT_EQ(Names(Prefix).size(), 4u);  // RR.bfd, the live one and the two not ours
  // Commit still succeeds after the sweep, which proves that the file being written was not taken
  // for a leftover.
  ASSERT_TRUE(live.Commit(error)) << error;
  EXPECT_EQ(Read(rr), "new");
}

}  // namespace
}  // namespace velmora
