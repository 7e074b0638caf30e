// velmora-hrv --standard: the standard indices after the unchanged result list, and as
// further CSV columns, run as a program on a reference series.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The command goes through the shell, so `arguments` may hold several words. Only standard output
// is collected, read until the program closes it.
std::string RunHrv(const std::string& arguments, int& status) {
  const std::string command = std::string(VELMORA_PROGRAM_DIR) + "/velmora-hrv " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    out.append(buffer, got);
  }
  // pclose waits for the program to end and gives a wait status, from which WEXITSTATUS takes the
  // exit code.
  status = WEXITSTATUS(pclose(pipe));
  return out;
}

// Every field, an empty last one included.
std::vector<std::string> Split(const std::string& text, char separator) {
  // Starting with one empty part makes "a,b," give three parts and an empty text give one.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

TEST(StandardTool, PrintsTheStandardIndicesAfterTheUnchangedList) {
  // The five-minute reference series as a text file of intervals.
  const fs::path fixture = fs::path(VELMORA_TEST_FIXTURES) / "standard" / "five_minutes.txt";
  std::ifstream in(fixture);
  std::string line, intervals;
  double sdnn = 0.0, lfhf = 0.0;
  while (std::getline(in, line)) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    if (line.rfind("rr ", 0) == 0) {
      for (const auto& value : Split(line.substr(3), ' ')) {
        if (!value.empty()) {
          intervals += value + "\n";
        }
      }
    } else if (line.rfind("expect SDNN_STD ", 0) == 0) {
      // 16 is the length of "expect SDNN_STD ", and of the LFHF_STD prefix below.
      sdnn = std::stod(line.substr(16));
    } else if (line.rfind("expect LFHF_STD ", 0) == 0) {
      lfhf = std::stod(line.substr(16));
    }
  }
  const fs::path file =
      fs::temp_directory_path() / ("velmora-standard-" + std::to_string(getpid()) + ".txt");
  // The temporary stream is closed at the end of this statement, so the intervals are on disk
  // before the program reads them.
  std::ofstream(file) << intervals;

  int status = -1;
  const std::string plain = RunHrv(file.string(), status);
  ASSERT_EQ(status, 0);
  const std::string with = RunHrv("--standard " + file.string(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(with.substr(0, plain.size()), plain) << "the result list stays first and unchanged";
  std::smatch match;
  const std::string extra = with.substr(plain.size());
  // The match refers into `extra`, which therefore has to be a named string that outlives it. The
  // leading line end keeps a longer key ending in SDNN_STD from matching.
  ASSERT_TRUE(std::regex_search(extra, match, std::regex("\nSDNN_STD=([0-9.]+)\n")));
  EXPECT_NEAR(std::stod(match[1]), sdnn, sdnn * 1e-3);
  ASSERT_TRUE(std::regex_search(extra, match, std::regex("\nLFHF_STD=([0-9.]+)\n")));
  EXPECT_NEAR(std::stod(match[1]), lfhf, lfhf * 1e-3);

  const auto table = Split(RunHrv("--csv --standard " + file.string(), status), '\n');
  ASSERT_EQ(status, 0);
  ASSERT_EQ(table.size(), 3u);  // header, row, nothing after the last line end
  const auto header = Split(table[0], ',');
  const auto row = Split(table[1], ',');
  ASSERT_EQ(header.size(), row.size());
  EXPECT_EQ(header.back(), "Error");
  // A missing column gives header.size(), which the next assertion stops before `row` is indexed.
  const auto column = std::find(header.begin(), header.end(), "SDNN_STD") - header.begin();
  ASSERT_LT(static_cast<std::size_t>(column), header.size());
  EXPECT_NEAR(std::stod(row[column]), sdnn, sdnn * 1e-3);
  fs::remove(file);
}

}  // namespace
