// velmora-hrv --coherence and --resonance on interval lists written here, the step syntax,
// and the command lines it refuses.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/breathing_table.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Status stays -1 when the command could not be started or did not exit normally, which keeps it
// apart from real exit codes.
struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs the real command-line program on files in a temporary folder that is made anew for each
// test and removed afterwards, so the interval lists and captured error output of different tests
// never meet.
class BreathingTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmora-breath-XXXXXX").string();
    // The call replaces the X characters in place, so it needs a writable buffer and the string
    // must outlive it.
    folder_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    // Passing an error code keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // Intervals (ms, one per line) of 6 minutes breathing at 0.1 Hz; the heart swings
  // most in the second of three 2-minute parts.
  fs::path PacedList() {
    std::ostringstream text;
    double t = 0.0;
    while (t < 360.0) {
      const double swing = t < 120.0 ? 30.0 : t < 240.0 ? 90.0 : 45.0;
      const double rr = 900.0 + swing * std::sin(2.0 * std::numbers::pi * 0.1 * t);
      text << rr << '\n';
      // Time advances by the interval just written, converted from ms to s, so the swing is
      // sampled at the beats as in a real heart rhythm. The list ends with the first beat at or
      // after 360 s.
      t += rr / 1000.0;
    }
    const fs::path file = folder_ / "paced.txt";
    std::ofstream(file) << text.str();
    return file;
  }

  // Arguments are wrapped in single quotes for the shell, so they may hold spaces but no single
  // quote themselves.
  TRun Run(const std::vector<std::string>& args) {
    std::string command = "'" VELMORA_PROGRAM_DIR "/velmora-hrv'";
    for (const auto& arg : args)
      command += " '" + arg + "'";
    // The pipe carries standard output only; errors go to a file that is read once the program has
    // ended and its output is complete.
    const fs::path errFile = folder_ / "stderr.txt";
    command += " 2>'" + errFile.string() + "'";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
      return run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      run.Out.append(buffer, got);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.Err.assign(std::istreambuf_iterator<char>(err), {});
    return run;
  }

  fs::path folder_;
};

std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');)
      fields.push_back(cell);
    // Reading up to a comma yields no cell after a trailing one, so the empty last field is added
    // by hand: "a," becomes two fields, not one.
    if (!line.empty() && line.back() == ',')
      fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

TEST_F(BreathingTool, ResonanceTableAndRecommendation) {
  const TRun run = Run({"--resonance", PacedList().string(), "--step", "0-120@6.5", "--step",
                        "120-240@6", "--step", "240-355@5.5"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto rows = Rows(run.Out);
  // One heading, a row for each of the three steps and the recommendation make five.
  ASSERT_EQ(rows.size(), 5u) << run.Out;
  EXPECT_EQ(rows[0][0], "rate_per_min");
  ASSERT_EQ(rows[0].size(), 10u);
  for (int r = 1; r <= 3; ++r)
    ASSERT_EQ(rows[r].size(), 10u) << r;
  EXPECT_EQ(rows[2][0], "6");
  // The list swings by 90 ms in the middle part against 30 ms in the first, a ratio of about 3, so
  // asking for more than 2 leaves room for estimation error.
  EXPECT_GT(std::stod(rows[2][7]), 2.0 * std::stod(rows[1][7])) << "amplitude of the middle part";
  EXPECT_EQ(rows[4], (std::vector<std::string>{"recommended", "6"}));
}

TEST_F(BreathingTool, CoherenceCurveAndMean) {
  const TRun run = Run({"--coherence", PacedList().string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto rows = Rows(run.Out);
  ASSERT_GT(rows.size(), 40u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"time_s", "ratio"}));
  EXPECT_EQ(rows[1][0], "65");
  const auto& mean = rows.back();
  ASSERT_EQ(mean[0], "mean");
  EXPECT_GT(std::stod(mean[1]), 2.0);
  // The summary rows close the table, with low_s fourth from the end and the mean last.
  EXPECT_EQ(rows[rows.size() - 4][0], "low_s");
}

// A refusal means exit status 2, a message on standard error containing the given fragment, and
// nothing on standard output, so a script cannot take a partial table for a result.
TEST_F(BreathingTool, RefusedCommandLines) {
  const std::string file = PacedList().string();
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--resonance", file}, "needs at least one --step"},
      {{"--step", "0-60@6", file}, "needs --resonance"},
      {{"--coherence", "--csv", file}, "one file and no other option"},
      {{"--coherence", file, file}, "one file"},
      {{"--resonance", file, "--step", "60-0@6"}, "end must come after"},
      {{"--resonance", file, "--step", "0-60"}, "START-END@RATE"},
      {{"--resonance", file, "--step", "0-60@0.5"}, "1..30"},
      {{"--resonance", file, "--step"}, "--step needs"},
      {{"--coherence", (folder_ / "missing.txt").string()}, "missing.txt"},
  };
  for (const auto& [args, message] : cases) {
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 2) << args[0] << " " << args[1];
    EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty()) << run.Out;
  }
}

TEST(BreathingStep, Syntax) {
  TBreathingStep step;
  std::string error;
  ASSERT_TRUE(ParseBreathingStep("150.5-270@5.5", step, error)) << error;
  EXPECT_DOUBLE_EQ(step.Start, 150.5);
  EXPECT_DOUBLE_EQ(step.End, 270.0);
  EXPECT_DOUBLE_EQ(step.Rate, 5.5);
  // Besides missing parts, these cover a negative start, text left over after the rate, a third
  // bound, and numbers that are not finite: nan, and 1e400, which is beyond the range of a double.
  for (const char* bad :
       {"", "@", "1-2@", "-1-5@6", "1-2@6x", "a-2@6", "1-2-3@6", "0-nan@6", "0-1e400@6"})
    EXPECT_FALSE(ParseBreathingStep(bad, step, error)) << bad;
}

}  // namespace
}  // namespace velmora
