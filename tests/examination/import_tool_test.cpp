// velmora-import as a program on a database folder in a temporary place: the new
// examination as a session would leave it, and nothing at all for a bad file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "acquisition/record_codec.h"
#include "examination/recording_beats.h"
#include "platform/whole_file.h"
#include "tests/examination/tool_run.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Tests run the real program as a separate process through RunProgram and judge it from outside:
// by its exit status, by its printed text, and by the files left in the participant folder. The
// fixture object is made anew for each test, so the examination numbers checked below start from a
// participant folder holding just "Info.txt".
class ImportTool : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path();
    participant_ = root_ / "DB" / "DATA" / "Student0001_Test";
    fs::create_directories(participant_);
    // The name is stored as raw single-byte Cyrillic, not UTF-8; the first test expects these same
    // six bytes in the record header. The stream is a temporary, so the file is flushed and closed
    // before the program is run.
    std::ofstream(participant_ / "Info.txt", std::ios::binary)
        << "Name=\xCF\xE5\xF2\xF0\xEE\xE2\r\n";  // Петров
  }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
    return root_ / name;
  }
  // Counts direct children, files and folders alike, without descending. After SetUp the count is
  // 1.
  std::size_t Entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(participant_), fs::directory_iterator()));
  }

  TScratchFolder scratch_;
  fs::path root_;
  fs::path participant_;
};

TEST_F(ImportTool, CreatesABeatsOnlyExaminationWithTheIntervals) {
  const fs::path file = Write("rr.txt", "0.800\n0.810\n0.790\n");
  const TRun run = RunProgram("velmora-import", Quoted(participant_) + " " + Quoted(file));
  ASSERT_EQ(run.Status, 0) << run.Out;
  const fs::path exam = participant_ / "Testblock0001";
  EXPECT_NE(run.Out.find(exam.string() + "/\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("3 intervals in s"), std::string::npos) << run.Out;

  std::string info, error;
  ASSERT_TRUE(ReadWholeFile(exam / "Info.txt", info, error)) << error;
  EXPECT_NE(info.find("Status=1\r\n"), std::string::npos);
  EXPECT_NE(info.find("DataType=0\r\n"), std::string::npos);
  EXPECT_NE(info.find("Imported=rr.txt\r\n"), std::string::npos);

  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(exam / kRRRecordName, bytes, error)) << error;
  // The name was not on the command line, so it must have come from the participant's "Info.txt",
  // byte for byte.
  EXPECT_EQ(bytes.substr(0, RecordDataOffset(bytes)),
            EncodeRecordHeader("\xCF\xE5\xF2\xF0\xEE\xE2"));
  TRRList beats;
  // The loader takes a prefix and not a folder, hence the slash appended to the path.
  ASSERT_TRUE(LoadRecordingBeats(exam.string() + "/", beats, error)) << error;
  // Three intervals need four beats: 0, 800, 1610 and 2400 ms. The last two are 790 ms apart.
  ASSERT_EQ(beats.size(), 4u);
  EXPECT_NEAR(beats[3].Rtime - beats[2].Rtime, 790.0, 0.01);
  EXPECT_FALSE(fs::exists(exam / "ECG.bfd"));

  // A second import becomes the next examination.
  ASSERT_EQ(RunProgram("velmora-import", Quoted(participant_) + " " + Quoted(file)).Status, 0);
  EXPECT_TRUE(fs::is_directory(participant_ / "Testblock0002"));
}

// The program's own beat table comes back as it was exported: beats, and the exclusions.
TEST_F(ImportTool, ReadsTheProgramsOwnBeatTableWithItsExclusions) {
  // An interval belongs to the beat that starts it, so the last row leaves rr_ms empty. The
  // excluded mark on row two must flag beats[1]; the suspicious mark on row three must leave
  // beats[2] unflagged.
  const fs::path file = Write("beats.csv",
                              "time_s,rr_ms,excluded,suspicious\n0.000,800.0,0,0\n"
                              "0.800,810.0,1,0\n1.610,790.0,0,1\n2.400,,0,0\n");
  const TRun run = RunProgram("velmora-import", Quoted(participant_) + " " + Quoted(file));
  ASSERT_EQ(run.Status, 0) << run.Out;
  TRRList beats;
  std::string error;
  ASSERT_TRUE(LoadRecordingBeats((participant_ / "Testblock0001").string() + "/", beats, error))
      << error;
  ASSERT_EQ(beats.size(), 4u);
  EXPECT_NEAR(beats[3].Rtime, 2400.0, 0.01);
  EXPECT_FALSE(beats[0].IsBad);
  EXPECT_TRUE(beats[1].IsBad);
  EXPECT_FALSE(beats[2].IsBad);
}

// Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark.
TEST_F(ImportTool, ReadsAUtf16Table) {
  // FF FE marks little-endian order, so each ASCII character is its own byte followed by a zero
  // byte.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("time\tRR (ms)\r\n0.8\t800\r\n1.6\t810\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  const TRun run =
      RunProgram("velmora-import", Quoted(participant_) + " " + Quoted(Write("u16.txt", utf16)));
  ASSERT_EQ(run.Status, 0) << run.Out;
  EXPECT_NE(run.Out.find("2 intervals in ms, column \"RR (ms)\""), std::string::npos) << run.Out;
}

TEST_F(ImportTool, LongOrLateTablesKeepEveryIntervalExact) {
  // Beat times from 5,000,000 s, and 200,000 intervals of 1 s (55 hours): 32-bit seconds
  // hold neither to the millisecond.
  std::string late = "time,rr\n";
  for (int i = 1; i <= 2000; ++i) {
    // At 5,000,000 s neighbouring 32-bit floats are 0.5 s apart, so an interval of 0.8 s would be
    // lost.
    late += std::to_string(5'000'000 + i * 0.8) + ",800\n";
  }
  std::string longList;
  for (int i = 0; i < 200'000; ++i) {
    longList += "1000\n";
  }
  const struct {
    const char* name;
    std::string text;
    // Both cases import into the same participant folder, so their order decides these numbers.
    const char* exam;
    std::size_t beats;
    double interval;
  } cases[] = {{"late.csv", late, "Testblock0001", 2001, 800.0},
               {"long.txt", longList, "Testblock0002", 200'001, 1000.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TRun run =
        RunProgram("velmora-import", Quoted(participant_) + " " + Quoted(Write(c.name, c.text)));
    ASSERT_EQ(run.Status, 0) << run.Out;
    TRRList beats;
    std::string error;
    ASSERT_TRUE(LoadRecordingBeats((participant_ / c.exam).string() + "/", beats, error)) << error;
    ASSERT_EQ(beats.size(), c.beats);
    // The first row of "late.csv" is at 5,000,000.8 s, yet the stored beats start from zero.
    EXPECT_EQ(beats[0].Rtime, 0.0);
    double worst = 0;
    for (std::size_t i = 1; i < beats.size(); ++i) {
      worst = std::max(worst, std::abs(beats[i].Rtime - beats[i - 1].Rtime - c.interval));
    }
    EXPECT_LT(worst, 1e-3);
  }
}

TEST_F(ImportTool, ABadFileCreatesNothingAndNamesTheLine) {
  const std::size_t before = Entries();
  struct TCase {
    std::string Arguments;
    std::string Message;
  };
  const fs::path bad = Write("bad.csv", "time,rr\n0.8,800\n1.6,abc\n");
  const std::vector<TCase> cases = {
      {Quoted(participant_) + " " + Quoted(bad), "bad.csv: line 3: \"abc\" is not a number"},
      {Quoted(participant_) + " " + Quoted(root_ / "missing.txt"), "missing.txt"},
      {Quoted(root_ / "nobody") + " " + Quoted(Write("ok.txt", "800\n")),
       "no such participant folder"},
      {"--unit hours " + Quoted(participant_) + " " + Quoted(bad), "--unit takes ms or s"},
      {Quoted(root_ / "DB" / "DATA") + " " + Quoted(Write("fine.txt", "800\n")),
       "not a participant folder"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const TRun run = RunProgram("velmora-import", c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Out.find(c.Message), std::string::npos) << run.Out;
    // A folder created and then abandoned would raise the count, even if it were left empty.
    EXPECT_EQ(Entries(), before);
  }
  // A mistyped participant path must not be created on the way to the error.
  EXPECT_FALSE(fs::exists(root_ / "nobody"));
  EXPECT_FALSE(fs::exists(root_ / "DB" / "DATA" / "Testblock0001"));
}

}  // namespace
}  // namespace velmora
