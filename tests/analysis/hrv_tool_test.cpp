// velmora-hrv: its input readers and the program itself, run on files in a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/hrv_indices.h"
#include "analysis/result_list.h"
#include "examination/hrv_input.h"
#include "examination/recording_beats.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Owns one uniquely named folder for the length of a test and deletes it with all its contents at
// the end, even when an ASSERT leaves the test early. Pass it by reference: the destructor of a
// copy would delete the folder while the original is still in use.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmora-hrv-XXXXXX").string();
    // mkdtemp overwrites the six X in place and returns the same buffer, so the pattern has to be
    // a writable string that lives through the call.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the whole test program.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates the parent folders and replaces any earlier content. Binary mode keeps the CRLF and NUL
// bytes of the test data as they are, and the temporary stream closes at the end of its statement,
// so the bytes are on file before a tool run opens it.
void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Gives an empty string for a file that cannot be opened, the same as for an empty file.
std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A record file as the sessions write it: Windows-1251 header, NUL, (time s, value) pairs.
std::string RecordFile(const std::vector<float>& seconds, const std::string& tail = "") {
  std::string bytes = "ECG DATA FILE\r\nVersion=1.01\r\nPatient=\xC8\xE2\xE0\xED\r\n<DATA>";
  // Added as a single char, because appending a literal with a NUL in it would stop at that NUL.
  bytes += '\0';
  for (float t : seconds) {
    // The same value goes with every time; the tests that use these files check times and
    // intervals only.
    const float value = 800.0f;
    bytes.append(reinterpret_cast<const char*>(&t), 4);  // the build hosts are little-endian
    bytes.append(reinterpret_cast<const char*>(&value), 4);
  }
  // A tail shorter than the 8 bytes of one pair imitates a file cut off in the middle of its last
  // record.
  return bytes + tail;
}

// Beat times of a steady rhythm with a little alternation, in seconds.
std::vector<float> BeatSeconds(int intervals, double base_ms) {
  std::vector<float> seconds;
  double time = 0.0;
  // One beat more than there are intervals. With a base of 1000 the intervals run 960, 1040, 960
  // and so on, giving times 0, 0.96, 2.0; an even number of intervals therefore has a mean of
  // exactly the base.
  for (int i = 0; i <= intervals; ++i) {
    seconds.push_back(static_cast<float>(time / 1000.0));
    time += base_ms + (i % 2 ? 40.0 : -40.0);
  }
  return seconds;
}

// What one run of the tool left behind. A status of -1 means that the command could not be started
// or did not exit normally.
struct TRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `unprivileged`: as the user "nobody" when the tests run as root, so that file
// permissions apply to the tool.
TRun RunTool(const TempFolder& folder, const std::vector<std::string>& args,
             bool unprivileged = false) {
  // The command goes through a shell, so the program path and each argument are put in single
  // quotes. Spaces are then harmless, but an argument must not contain a single quote itself.
  std::string command = "'" VELMORA_PROGRAM_DIR "/velmora-hrv'";
  if (unprivileged && geteuid() == 0) {
    // Root passes over permission bits, so a test of a locked folder would prove nothing without
    // this. Clearing the supplementary groups keeps root's group rights from staying with the
    // process.
    command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
  }
  for (const auto& arg : args) {
    command += " '" + arg + "'";
  }
  // Standard error goes to a file because popen gives back only one stream. The shell opens that
  // file before it starts the command, so even the unprivileged tool can write to it. Each run in
  // the same folder overwrites it.
  const fs::path err_file = folder.path() / "stderr.txt";
  command += " 2>'" + err_file.string() + "'";
  TRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  std::size_t got = 0;
  // Reads to the end of the stream before pclose, so a long output cannot fill the pipe and leave
  // the tool waiting.
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.out.append(buffer, got);
  }
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code, which has to be taken out of it.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose has waited for the command, when the error text is complete.
  run.err = ReadFile(err_file);
  return run;
}

// Empty cells are kept: "a,,b" gives three cells and "a," gives two, so every row's cell count can
// be compared with the header's. The newline at the end of the text adds no extra row.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  // Plain split: the rows checked here carry no quoted commas.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
         start = comma + 1) {
      cells.push_back(line.substr(start, comma - start));
    }
    // The rest after the last comma is a cell as well, even when it is empty, as the Error column
    // is for a good input.
    cells.push_back(line.substr(start));
    rows.push_back(cells);
  }
  return rows;
}

// Looks the column up by name in row 0, so data rows count from 1. A row that does not exist
// throws and fails the test. A missing column gives a marker instead of an empty string, so a
// check for an empty cell cannot pass by mistake.
std::string Cell(const std::vector<std::vector<std::string>>& rows, std::size_t row,
                 const std::string& column) {
  for (std::size_t c = 0; c < rows.at(0).size(); ++c) {
    if (rows[0][c] == column) {
      return rows.at(row).at(c);
    }
  }
  return "<no column>";
}

// Positions in the exclusion file count from 1, so "2" marks the beat at index 1. The file is
// found although its name is in another letter case than "badrr.dat".
TEST(HRVInput, RecordFileTimesWithExcludedIntervalsOfTheSamePrefix) {
  TempFolder folder;
  const fs::path record = folder.path() / "2_RR.bfd";
  WriteFile(record, RecordFile({0.0f, 0.8f, 1.65f, 2.5f}, "\x01\x02\x03"));  // cut last record
  // Only "2" names a beat: "07" is not how a position is written, 999 is past the end.
  WriteFile(folder.path() / "2_BadRR.DAT", "2\r\n07\r\n999\r\n");
  // Were this file applied to "2_RR.bfd" too, the beats at index 0 and 2 would be marked and the
  // loop below would fail.
  WriteFile(folder.path() / "badrr.dat", "1\r\n3\r\n");  // of the other prefix

  TRRList beats;
  std::string error;
  ASSERT_TRUE(ReadHRVInputBeats(record, beats, error)) << error;
  ASSERT_EQ(beats.size(), 4u);
  // The record holds seconds and the beats hold milliseconds, so 1.65 becomes 1650. The three
  // stray bytes at the end add no fifth beat.
  const float expected[] = {0.0f, 800.0f, 1650.0f, 2500.0f};
  for (std::size_t i = 0; i < beats.size(); ++i) {
    EXPECT_FLOAT_EQ(beats[i].Rtime, expected[i]);
    EXPECT_EQ(beats[i].IsBad, i == 1) << i;
  }
  // An empty path says that this kind of record has no exclusion file; the name without a prefix
  // leads to the file without a prefix.
  EXPECT_TRUE(ExcludedIntervalsFile(folder.path() / "ECG.bfd").empty());
  EXPECT_EQ(ExcludedIntervalsFile(folder.path() / "RR.bfd"), folder.path() / "badrr.dat");
}

TEST(HRVInput, RecordFilesReadTheirExactTimesAndOnlyTheirOwnExclusions) {
  // A day of 800 ms beats saved as the review saves them, at a stage's prefix.
  TempFolder folder;
  // 108,000 intervals of 800 ms make 86,400 s, which is 24 hours. At that size a float in seconds
  // moves in steps of about 7.8 ms, so long recordings are where lost precision would show.
  TRRList saved(108'001);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    saved[i].Rtime = 800.0 * static_cast<double>(i);
  }
  saved[100'000].IsBad = true;
  std::string error;
  // The first argument is a path prefix, not a folder: "2_" is put straight before the file name,
  // which gives the "2_RR.bfd" read below.
  ASSERT_TRUE(SaveRecordingBeats((folder.path() / "2_").string(), saved, "X", error)) << error;
  const fs::path record = folder.path() / "2_RR.bfd";
  TRRList beats;
  ASSERT_TRUE(ReadHRVInputBeats(record, beats, error)) << error;
  ASSERT_EQ(beats.size(), saved.size());
  // Compared exactly and not within a tolerance, since a saved time has to come back unchanged.
  EXPECT_EQ(beats.back().Rtime, saved.back().Rtime);
  EXPECT_TRUE(beats[100'000].IsBad);

  // "RR.bfd" replaced since the exclusions were saved: they are not applied to it, and the
  // notice says why.
  WriteFile(record, RecordFile({0.0f, 0.8f, 1.65f, 2.5f}, ""));
  std::vector<std::string> notices;
  // The mismatch is a notice and not an error: the read still succeeds, and the list from the
  // earlier read is replaced, leaving 4 beats.
  ASSERT_TRUE(ReadHRVInputBeats(record, beats, error, &notices)) << error;
  ASSERT_EQ(beats.size(), 4u);
  EXPECT_TRUE(std::none_of(beats.begin(), beats.end(), [](const TRRData& b) { return b.IsBad; }));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("2_RR.bfd: RR.bfd is not the one the beat edits were saved with"),
            std::string::npos)
      << notices[0];
}

TEST(HRVInput, BadFilesAreReportedWithTheirNameAndPlace) {
  TempFolder folder;
  const struct {
    const char* name;
    std::string bytes;
    const char* message;  // part of the error after the file name
  } cases[] = {
      {"header.bfd", "ECG DATA FILE\r\nno end of header", "no NUL byte"},
      {"word.txt", "800\n\n# note\nabc\n", ":4: not a positive RR interval"},
      {"negative.txt", "800\n-5\n", ":2:"},
      {"zero.txt", "0\n", ":1:"},
      {"comma.txt", "800,5\n", ":1:"},
      {"two columns.txt", "800 900\n", ":1:"},
  };
  for (const auto& c : cases) {
    const fs::path file = folder.path() / c.name;
    WriteFile(file, c.bytes);
    TRRList beats;
    std::string error;
    EXPECT_FALSE(ReadHRVInputBeats(file, beats, error)) << c.name;
    // The error begins with the full path, so a message stays clear when many inputs are read in
    // one run.
    EXPECT_TRUE(error.starts_with(file.string())) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A failed read hands over no beats, not even those from the good lines before the bad one.
    EXPECT_TRUE(beats.empty());
  }
  TRRList beats;
  std::string error;
  EXPECT_FALSE(ReadHRVInputBeats(folder.path() / "missing.txt", beats, error));
  EXPECT_NE(error.find("missing.txt: cannot open"), std::string::npos) << error;

  // A time that is no number is left out, as the review leaves it out, and named.
  const fs::path nan = folder.path() / "nan.bfd";
  WriteFile(nan, RecordFile({0.0f, std::nanf(""), 1.0f}));
  std::vector<std::string> notices;
  EXPECT_TRUE(ReadHRVInputBeats(nan, beats, error, &notices)) << error;
  EXPECT_EQ(beats.size(), 2u);
  // Three records give two beats and exactly one notice, which carries the number of beats left
  // out.
  EXPECT_EQ(notices, std::vector<std::string>{nan.string() + ": 1 " + kLeftOutBeatsText});
}

TEST(HRVInput, IntervalTextGivesBeatsAtTheCumulativeSums) {
  TempFolder folder;
  // n intervals give n + 1 beats, the first at 0: 812.5 and 1000 become 0, 812.5 and 1812.5. A
  // byte order mark, notes, blank lines and surrounding blanks are skipped, and the last line
  // needs no newline. Without any interval there are no beats at all, not a single one at 0.
  const struct {
    std::string text;
    std::vector<float> times;
  } cases[] = {
      {"800\n900\n", {0, 800, 1700}},
      {"\xEF\xBB\xBF# exported\r\n\r\n  812.5 \r\n\t1000\r\n", {0, 812.5f, 1812.5f}},
      {"# nothing but a note\n", {}},
      {"", {}},
      {"750", {0, 750}},
  };
  for (const auto& c : cases) {
    const fs::path file = folder.path() / "rr.txt";
    WriteFile(file, c.text);
    TRRList beats;
    std::string error;
    ASSERT_TRUE(ReadHRVInputBeats(file, beats, error)) << error;
    ASSERT_EQ(beats.size(), c.times.size()) << c.text;
    for (std::size_t i = 0; i < beats.size(); ++i) {
      EXPECT_FLOAT_EQ(beats[i].Rtime, c.times[i]);
    }
  }
}

TEST(HRVTool, OneInputPrintsTheResultListLineByLine) {
  TempFolder folder;
  const fs::path file = folder.path() / "rr.txt";
  std::string text;
  std::vector<float> times = {0};
  for (int i = 0; i < 120; ++i) {
    // Intervals between 840 and 978 ms that keep changing, so that the indices have some variation
    // to work on.
    const double interval = 900 + 60 * std::sin(i * 0.9) + (i % 7) * 3;
    text += std::to_string(interval) + "\n";
  }
  WriteFile(file, text);
  TRRList beats;
  std::string error;
  ASSERT_TRUE(ReadHRVInputBeats(file, beats, error));
  std::string result;
  // The expected text comes from the same reader and calculation inside the test, so this test
  // covers how the tool prints the list, not whether the numbers are right.
  CalcHRVIndices(beats, result);
  std::string expected;
  for (const auto& line : SplitResultList(result)) {
    expected += line.Key + "=" + line.Value + "\n";
  }

  const TRun run = RunTool(folder, {file.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  // Two empty texts would be equal as well; this makes sure that a real list was printed.
  EXPECT_NE(run.out.find("\nIC="), std::string::npos);
  EXPECT_EQ(run.err, "");

  const TRun missing = RunTool(folder, {(folder.path() / "gone.txt").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("gone.txt"), std::string::npos) << missing.err;
}

// The tool's text is a file format that others read: byte for byte what the tool printed
// before the result became a value inside the program (the expected files were written by
// that version on these inputs).
TEST(HRVTool, PrintsTheFixturesListsAndTableAsBefore) {
  TempFolder folder;
  const fs::path previous = fs::current_path();
  // The working folder belongs to the whole process and is inherited by the tool. Relative names
  // keep the File column the same wherever the source tree lies.
  fs::current_path(VELMORA_SOURCE_DIR);  // the table names its inputs as given
  const std::string dir = "tests/analysis/fixtures/hrv/";
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{dir + "six_minutes.txt"}, "six_minutes.expected.txt"},
      {{"--standard", dir + "six_minutes.txt"}, "six_minutes_standard.expected.txt"},
      {{dir + "two_intervals.txt"}, "two_intervals.expected.txt"},
      {{"--csv", "--standard", dir + "six_minutes.txt", dir + "five_800.txt",
        dir + "two_intervals.txt"},
       "table.expected.csv"},
  };
  // Only EXPECT is used in this loop: an ASSERT would leave the test before the working folder is
  // put back, and later tests would run in the wrong one.
  for (const auto& c : cases) {
    const TRun run = RunTool(folder, c.args);
    EXPECT_EQ(run.status, 0) << c.expected << ": " << run.err;
    EXPECT_EQ(run.out, ReadFile(dir + c.expected)) << c.expected;
  }
  fs::current_path(previous);
}

// --correct lists the artefacts before the list, which is the list of the corrected beats;
// the table counts them per kind; a level that does not exist is refused.
TEST(HRVTool, CorrectListsTheArtefactsAndAnalysesTheCorrectedBeats) {
  TempFolder folder;
  std::vector<double> rr;
  for (int i = 0; i < 300; ++i) {
    rr.push_back(std::round(850 + 30 * std::sin(i * 1.3) + (i % 5) * 2));
  }
  std::vector<double> damaged = rr;
  // Joins two neighbouring intervals into one of about 1700 ms. The sum has to be taken before the
  // erase, which leaves 299 intervals.
  damaged[100] += damaged[101];  // a missed beat
  damaged.erase(damaged.begin() + 101);
  // One interval loses 250 ms and the next gains it, so a single beat moves and all later beats
  // keep their times.
  damaged[199] -= 250;  // an early beat
  damaged[200] += 250;
  const auto write = [&](const fs::path& file, const std::vector<double>& values) {
    std::string text;
    for (double v : values) {
      text += std::to_string(v) + "\n";
    }
    WriteFile(file, text);
  };
  const fs::path clean = folder.path() / "clean.txt";
  const fs::path file = folder.path() / "damaged.txt";
  write(clean, rr);
  write(file, damaged);

  const TRun run = RunTool(folder, {"--correct", file.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  // Everything before the first "N=", which is where the artefact lines and their totals are
  // expected.
  const std::string head = run.out.substr(0, run.out.find("N="));
  EXPECT_NE(head.find(",missed\n"), std::string::npos) << head;
  EXPECT_NE(head.find(",ectopic\n"), std::string::npos) << head;
  // Two corrections among about 300 intervals are 0.67 percent, printed as 0.7.
  EXPECT_NE(head.find("Corrected=2\nCorrectedPercent=0.7\n"), std::string::npos) << head;
  // The beats after correction are the clean ones but for the two that were put back.
  const TRun reference = RunTool(folder, {clean.string()});
  const auto value = [](const std::string& text, const std::string& key) {
    // The leading newline stops "N" from matching the end of a longer key. A key on the very first
    // line has none before it: find then gives npos, and the sum below wraps round to the place
    // just after "N=".
    const std::size_t at = text.find("\n" + key + "=");
    return std::stod(text.substr(at + key.size() + 2));
  };
  EXPECT_EQ(value(run.out, "N"), value(reference.out, "N"));
  // The corrected beats are estimates, so the mean may differ from the clean one by up to 1 ms,
  // while the number of intervals must be the same.
  EXPECT_NEAR(value(run.out, "Mean"), value(reference.out, "Mean"), 1.0);

  const TRun table = RunTool(folder, {"--csv", "--correct=strong", file.string(), clean.string()});
  EXPECT_EQ(table.status, 0) << table.err;
  const auto rows = CsvRows(table.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Cell(rows, 1, "Artefacts_missed"), "1");
  EXPECT_EQ(Cell(rows, 1, "Artefacts_ectopic"), "1");
  // With correction on, a recording without artefacts shows a count of 0, not an empty cell.
  EXPECT_EQ(Cell(rows, 2, "Artefacts_missed"), "0");
  EXPECT_EQ(Cell(rows, 2, "CorrectedPercent"), "0.0");

  const TRun bad = RunTool(folder, {"--correct=harsh", file.string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("harsh"), std::string::npos);
}

TEST(HRVTool, FolderOfRecordingsGivesOneCsvRowPerRecording) {
  TempFolder folder;
  const fs::path db = folder.path() / "DB";
  // Four of the files below are beat records and get a row; the ECG record, the text file and the
  // exclusion list must not.
  WriteFile(db / "Ivanova" / "exam1" / "RR.bfd", RecordFile(BeatSeconds(200, 1000)));
  WriteFile(db / "Ivanova" / "exam1" / "ECG.bfd", RecordFile({0.0f, 0.002f, 0.004f}));
  WriteFile(db / "Ivanova" / "exam1" / "Info.txt", "Type=1\r\n");
  WriteFile(db / "Ivanova" / "exam2" / "RR.bfd", RecordFile(BeatSeconds(200, 800)));
  WriteFile(db / "Ivanova" / "exam2" / "2_RR.bfd", RecordFile(BeatSeconds(200, 800)));
  WriteFile(db / "Ivanova" / "exam2" / "2_badrr.dat", "5\r\n6\r\n");
  WriteFile(db / "Petrov" / "exam1" / "RR.bfd", RecordFile(BeatSeconds(2, 900)));

  const TRun run = RunTool(folder, {db.string()});
  // The recording with too few intervals has its reason in the Error column, yet the run as a
  // whole still succeeds.
  EXPECT_EQ(run.status, 0) << run.err;
  const auto rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 5u) << run.out;
  ASSERT_GE(rows[0].size(), 3u);
  EXPECT_EQ(rows[0].front(), "File");
  EXPECT_EQ(rows[0][1], "N");
  EXPECT_EQ(rows[0].back(), "Error");
  // The two extra columns are File at the front and Error at the back.
  EXPECT_EQ(rows[0].size(), HRVScalarKeys().size() + 2);
  // Rows come in path order, and "2_RR.bfd" stands before "RR.bfd" because the digit sorts before
  // the letter.
  const std::vector<std::string> files = {(db / "Ivanova" / "exam1" / "RR.bfd").string(),
                                          (db / "Ivanova" / "exam2" / "2_RR.bfd").string(),
                                          (db / "Ivanova" / "exam2" / "RR.bfd").string(),
                                          (db / "Petrov" / "exam1" / "RR.bfd").string()};
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].size(), rows[0].size()) << r;
    EXPECT_EQ(rows[r][0], files[r - 1]);
  }
  EXPECT_EQ(Cell(rows, 1, "N"), "200");
  EXPECT_EQ(Cell(rows, 1, "Mean"), "1000.0");
  EXPECT_EQ(Cell(rows, 1, "Error"), "");
  EXPECT_NE(Cell(rows, 1, "LF/HF"), "");
  EXPECT_EQ(Cell(rows, 2, "N"), "198");  // two intervals excluded by 2_badrr.dat
  EXPECT_EQ(Cell(rows, 3, "N"), "200");
  // 60,000 ms divided by the mean interval of 800 ms is 75 beats a minute.
  EXPECT_EQ(Cell(rows, 3, "Pulse"), "75.0");
  EXPECT_EQ(Cell(rows, 4, "N"), "");
  EXPECT_EQ(Cell(rows, 4, "Error"), "Маленькая выборка");
}

TEST(HRVTool, BadInputsFailTheRunButTheOthersAreStillAnalysed) {
  TempFolder folder;
  const fs::path good = folder.path() / "good.txt";
  const fs::path bad = folder.path() / "bad.txt";
  const fs::path empty_folder = folder.path() / "empty";
  WriteFile(good, "800\n820\n790\n810\n");
  WriteFile(bad, "800\n8oo\n");
  fs::create_directories(empty_folder);

  // One good input and three that fail in different ways: a bad line, a missing file and a folder
  // without a record. Each still gets its own row, so the table has five with the header.
  const TRun run = RunTool(folder, {good.string(), bad.string(),
                                    (folder.path() / "none.bfd").string(), empty_folder.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(bad.string() + ":2:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("none.bfd"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(empty_folder.string() + ": no RR.bfd"), std::string::npos) << run.err;
  const auto rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 5u) << run.out;
  EXPECT_EQ(Cell(rows, 1, "N"), "4");
  EXPECT_EQ(Cell(rows, 1, "Error"), "");
  for (std::size_t r = 2; r < rows.size(); ++r) {
    EXPECT_EQ(Cell(rows, r, "N"), "");
    EXPECT_NE(Cell(rows, r, "Error"), "");
  }

  // --csv turns a single input into a table too; an unknown option is refused.
  const TRun one = RunTool(folder, {"--csv", good.string()});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(CsvRows(one.out).size(), 2u);
  EXPECT_EQ(RunTool(folder, {"--tsv", good.string()}).status, 2);
}

TEST(HRVTool, OddInputsFailTheRunWithTheReason) {
  TempFolder folder;
  // mkdtemp makes the folder for its owner alone. The unprivileged tool has to pass through it to
  // reach "DB", or the run would fail for the wrong reason.
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  const fs::path db = folder.path() / "DB";
  WriteFile(db / "open" / "RR.bfd", RecordFile(BeatSeconds(50, 900)));
  WriteFile(db / "locked" / "RR.bfd", RecordFile(BeatSeconds(50, 900)));
  fs::permissions(db / "locked", fs::perms::none);
  const TRun walk = RunTool(folder, {db.string()}, true);
  // Put back before any check can leave the test, because the folder's removal has to get into
  // "locked" when the tests do not run as root.
  fs::permissions(db / "locked", fs::perms::owner_all);
  EXPECT_EQ(walk.status, 2);
  EXPECT_NE(walk.err.find((db / "locked").string() + ": cannot list the folder: Permission denied"),
            std::string::npos)
      << walk.err;
  const auto rows = CsvRows(walk.out);
  // The folder that cannot be listed takes a row of its own, before "open" in path order, and does
  // not stop the walk.
  ASSERT_EQ(rows.size(), 3u) << walk.out;
  EXPECT_EQ(Cell(rows, 1, "N"), "");  // the folder that could not be listed
  EXPECT_EQ(Cell(rows, 2, "N"), "50");

  // Opening a FIFO for reading waits until a writer comes, and none does here; /dev/zero would
  // never end. Both must be refused by file type, or the test would hang.
  ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
  // 1e308 is a valid double, so only the upper limit on an interval can catch it.
  WriteFile(folder.path() / "huge.txt", "800\n1e308\n800\n");
  WriteFile(folder.path() / "escape.txt", "800\n\x1b[31m\n");
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {(folder.path() / "fifo").string(), "fifo: not a regular file"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {(folder.path() / "huge.txt").string(), "huge.txt:2: RR interval above 65535 ms: \"1e308\""},
      {(folder.path() / "escape.txt").string(),
       "escape.txt:2: not a positive RR interval in ms: \"\\x1B[31m\""},
      {(folder.path() / "gone.txt").string(), "gone.txt: cannot open: No such file or directory"},
  };
  for (const auto& c : cases) {
    const TRun run = RunTool(folder, {c.input});
    EXPECT_EQ(run.status, 2) << c.input;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Bytes quoted from an input must reach the terminal as visible text such as \x1B, or a file
    // could change the terminal's colours or state.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "raw escape on the terminal";
  }
}

}  // namespace
}  // namespace velmora
