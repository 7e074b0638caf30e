// The breathing record of a paced stage: what it keeps through a save and a load, and the
// files it refuses with the line named.

#include "examination/breathing_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(BreathingRecord, SavedAndLoadedExactly) {
  TBreathingRecord record;
  record.Pacer = {{0.0, 6.0, 0.5}, {125.25, 5.5, 0.4}, {300.0, 4.7, 0.4}};
  // The last rate, 5.333..., has no finite decimal form, so it survives only if the file is
  // written with enough digits to restore the same double.
  record.Steps = {
      {0.0, 120.0, 6.5, 0.5}, {150.0, 270.0, 6.0, 0.5}, {300.0, 420.0, 1.0 / 3.0 + 5.0, 0.5}};
  record.ChosenRate = 5.5;
  std::string pattern = (fs::temp_directory_path() / "velmora-breathing-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer. The
  // folder gets a unique name.
  const fs::path folder = mkdtemp(pattern.data());
  const fs::path file = folder / "2_breathing.txt";
  std::string error;
  ASSERT_TRUE(SaveBreathingRecord(file, record, error)) << error;
  TBreathingRecord loaded;
  ASSERT_TRUE(LoadBreathingRecord(file, loaded, error)) << error;
  EXPECT_EQ(loaded.Pacer, record.Pacer);
  ASSERT_EQ(loaded.Steps.size(), 3u);
  EXPECT_EQ(loaded.Steps[2].Rate, record.Steps[2].Rate) << "every digit kept";
  EXPECT_EQ(loaded.ChosenRate, 5.5);

  // A failed save keeps the old file.
  if (geteuid() != 0) {
    // Without write permission on the folder no new file can be created in it. Root ignores these
    // bits, hence the check of the user above. The permission has to come back before remove_all
    // can delete the contents.
    chmod(folder.c_str(), 0500);
    EXPECT_FALSE(SaveBreathingRecord(file, {}, error));
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(LoadBreathingRecord(file, loaded, error)) << error;
    EXPECT_EQ(loaded.Pacer.size(), 3u);
  }
  fs::remove_all(folder);
}

TEST(BreathingRecord, ReadsWhatItMayAndRefusesTheRest) {
  TBreathingRecord record;
  std::string error;
  // Carriage returns, an unknown key and a blank line are all accepted, and a file without a
  // chosen rate leaves ChosenRate empty.
  ASSERT_TRUE(ParseBreathingRecord(
      "velmora-breathing=1\r\npacer=0,6,0.5\r\nmood=calm\r\n\r\nstep=0,120,6.5,0.5\r\n", record,
      error))
      << error;
  EXPECT_EQ(record.Pacer.size(), 1u);
  EXPECT_EQ(record.Steps.size(), 1u);
  EXPECT_FALSE(record.ChosenRate);

  // Each text breaks one rule, and the expected fragment shows which check refused it. Steps may
  // not overlap: the second starts at 100, before the first ends at 120. The number 1e999 is too
  // large for a double and is reported as a malformed step, not as one out of range.
  const std::pair<const char*, const char*> bad[] = {
      {"", "empty"},
      {"velmora-breathing=2\n", "line 1"},
      {"velmora-breathing=1\npacer=0,6\n", "line 2: pacer needs"},
      {"velmora-breathing=1\npacer=0,60,0.5\n", "out of range"},
      {"velmora-breathing=1\npacer=0,6,1\n", "out of range"},
      {"velmora-breathing=1\npacer=10,6,0.5\npacer=5,6,0.5\n",
       "line 3: pacer changes out of order"},
      {"velmora-breathing=1\nstep=0,120,6,0.5\nstep=100,200,5,0.5\n", "overlap"},
      {"velmora-breathing=1\nstep=120,0,6,0.5\n", "out of range"},
      {"velmora-breathing=1\nstep=0,1e999,6,0.5\n", "step needs"},
      {"velmora-breathing=1\nchosen=\n", "chosen needs"},
      {"velmora-breathing=1\npacer\n", "no \"=\""},
  };
  for (const auto& [text, reason] : bad) {
    TBreathingRecord untouched;
    // A marker value: parsing must not clear or fill the caller's record before the whole text is
    // accepted.
    untouched.ChosenRate = 7.0;
    EXPECT_FALSE(ParseBreathingRecord(text, untouched, error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    EXPECT_EQ(untouched.ChosenRate, 7.0) << "a refused file changes nothing";
  }
}

}  // namespace
}  // namespace velmora
