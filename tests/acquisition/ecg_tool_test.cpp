// velmora-ecg as a user runs it: real files in a temporary folder, the program
// from the build's program folder.

#include "acquisition/ecg_chain.h"
#include "ecg_tool_runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>

namespace velmora {
namespace {

using test::RunEcgTool;
using test::ToolResult;

// Ten seconds of R waves every 850 ms over baseline wander, µV at 500 samples/s.
std::vector<float> Ecg() {
  std::vector<float> v;
  for (int i = 0; i < 5000; ++i) {
    const double t = i / 500.0;
    double x = 150 * std::sin(2 * std::numbers::pi * 0.25 * t);
    // Waves sit at 0.4, 1.25 and so on up to 9.75 s, twelve within the recording. The loop runs
    // past the 10 s so that a wave beyond the end could still add its rising edge.
    for (double r = 0.4; r < 11; r += 0.85) {
      x += 1100 * std::exp(-(t - r) * (t - r) / (2 * 0.009 * 0.009));
    }
    v.push_back(static_cast<float>(x));
  }
  return v;
}

std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so comparisons with known content also
  // fail when the file is gone.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Shortest(float v) {
  // to_chars without a precision writes the shortest text that reads back as the same float. The
  // tool thus gets exactly the values of the vector, and the exact comparisons in these tests can
  // hold. The locale has no influence on the decimal point.
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void WriteText(const std::string& path, const std::vector<float>& values) {
  std::ofstream out(path);
  for (float v : values)
    out << Shortest(v) << '\n';
}

// Records of "device.emu": channel 0 the ECG, channel 1 a temperature.
void WriteEmulation(const std::string& path, const std::vector<float>& values) {
  std::ofstream out(path, std::ios::binary);
  for (float v : values) {
    for (float f : {v, 36.6f}) {
      // The bytes are shifted out lowest first, so the capture is the same whatever the byte order
      // of the machine running the test. A record is 8 bytes.
      const uint32_t bits = std::bit_cast<uint32_t>(f);
      for (int k = 0; k < 4; ++k)
        out.put(static_cast<char>(bits >> (8 * k) & 0xFF));
    }
  }
}

std::string Fixed(float v, int decimals) {
  // The largest float has 39 digits before the point; with a sign, the point and the three
  // decimals used here it fits into 64 bytes.
  char buffer[64];
  return std::string(
      buffer,
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr);
}

// What the tool should print: the chain's beats, one line each.
std::string ExpectedBeats(const std::vector<float>& values, bool manual, float threshold,
                          float skip, bool invert = false) {
  // A fresh chain for each call, since filters and detectors remember earlier samples. The output
  // is compared with the tool's byte for byte, so tabs, decimals and the final newline are part of
  // the expectation.
  EcgChain chain;
  chain.SetupECG(manual, threshold, skip);
  chain.SetECGInvert(invert);
  std::string out;
  for (float v : values) {
    const EcgChainSample s = chain.Put(v);
    if (s.beat) {
      out += Fixed(s.pulseTime, 3) + '\t' + Fixed(s.pulseValue, 1) + '\t' +
             Fixed(s.pulseEcgValue, 1) + '\n';
    }
  }
  return out;
}

class EcgTool : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test writes to paths of a
  // folder that was not created.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

  // The folder and all files in it are removed when the fixture is destroyed.
  QTemporaryDir dir_;
};

TEST_F(EcgTool, TextAndCaptureGiveTheChainsBeats) {
  const std::vector<float> ecg = Ecg();
  WriteText(Path("ecg.txt"), ecg);
  WriteEmulation(Path("device.emu"), ecg);
  // The first row gives no options and so pins the tool's defaults: the automatic detector with
  // 100 and 400.
  struct Case {
    std::vector<std::string> options;
    bool manual;
    float threshold, skip;
  } cases[] = {
      {{}, false, 100, 400},
      {{"--manual"}, true, 100, 400},
      {{"--manual", "--threshold", "600", "--skip", "700"}, true, 600, 700},
  };
  for (const Case& c : cases) {
    const std::string expected = ExpectedBeats(ecg, c.manual, c.threshold, c.skip);
    // Makes sure the expectation holds most of the twelve waves; otherwise two empty outputs would
    // count as equal.
    ASSERT_GE(std::count(expected.begin(), expected.end(), '\n'), 9);
    for (const char* file : {"ecg.txt", "device.emu"}) {
      SCOPED_TRACE(file);
      std::vector<std::string> args = c.options;
      args.push_back(Path(file));
      const ToolResult result = RunEcgTool(args);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out, expected);
    }
  }
  // --format overrides the extension.
  const std::string copy = Path("capture.bin");
  WriteEmulation(copy, ecg);
  EXPECT_EQ(RunEcgTool({"--format", "emu", copy}).out, ExpectedBeats(ecg, false, 100, 400));
}

TEST_F(EcgTool, InvertNegatesBeforeFiltering) {
  std::vector<float> ecg = Ecg();
  WriteText(Path("ecg.txt"), ecg);
  // Negated in place: from here on ecg holds the values of "negated.txt", and ExpectedBeats below
  // runs on them without its invert flag.
  for (float& v : ecg)
    v = -v;
  WriteText(Path("negated.txt"), ecg);
  const ToolResult inverted = RunEcgTool({"--invert", Path("ecg.txt")});
  EXPECT_EQ(inverted.exitCode, 0);
  EXPECT_EQ(inverted.out, RunEcgTool({Path("negated.txt")}).out);
  EXPECT_EQ(inverted.out, ExpectedBeats(ecg, false, 100, 400));
}

TEST_F(EcgTool, WritesTheFilteredSignal) {
  const std::vector<float> ecg = Ecg();
  WriteText(Path("ecg.txt"), ecg);
  const ToolResult result = RunEcgTool({"--filtered", Path("filtered.txt"), Path("ecg.txt")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::ifstream in(Path("filtered.txt"));
  EcgChain chain;
  size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    // Checked before ecg[lines] is read, so surplus output lines fail the test instead of running
    // past the vector.
    ASSERT_LT(lines, ecg.size());
    float value = 0;
    std::from_chars(line.data(), line.data() + line.size(), value);
    // Compared exactly: the tool must write enough digits for each float to be read back
    // unchanged.
    ASSERT_EQ(value, chain.Put(ecg[lines]).ecg) << "line " << lines + 1;
  }
  EXPECT_EQ(lines, ecg.size());
}

TEST_F(EcgTool, BadInputNamesTheFileAndLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::string text;            // a text input, or
    std::vector<float> records;  // a capture
    int exitCode;
    std::string message;  // part of stderr after the input's path
  } cases[] = {
      {"a word", "12\n\nabc\n", {}, 2, ":3: not a value in uV: \"abc\""},
      {"a decimal comma", "1,5\n", {}, 2, ":1: not a value"},
      {"not a number", "10\nnan\n", {}, 2, ":2: not a value"},
      {"comments and blank lines", "# from the recorder\n\n  5.5\r\n-3\n", {}, 0, ""},
      {"no samples", "", {}, 0, ""},
      {"a record that is not a number", "", {1, 2, nan}, 2, ": record 3 (byte 16)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row's records decide which kind of file is written, and the extension tells the tool how
    // to read it.
    const std::string path = Path(c.records.empty() ? "input.txt" : "input.emu");
    if (c.records.empty()) {
      std::ofstream(path, std::ios::binary) << c.text;
    } else {
      WriteEmulation(path, c.records);
    }
    const ToolResult result = RunEcgTool({path});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // Rows that should succeed have no message, and only their exit code is checked.
    if (!c.message.empty()) {
      EXPECT_NE(result.err.find("velmora-ecg: " + path + c.message), std::string::npos)
          << result.err;
    }
  }
}

TEST_F(EcgTool, CaptureCutShortKeepsItsWholeRecords) {
  const std::vector<float> ecg = Ecg();
  WriteEmulation(Path("device.emu"), ecg);
  // Appending keeps the whole records and adds 3 bytes of an 8-byte one. The tool reports the rest
  // on stderr, yet prints the beats and exits with 0.
  std::ofstream(Path("device.emu"), std::ios::binary | std::ios::app).write("\1\2\3", 3);
  const ToolResult result = RunEcgTool({Path("device.emu")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, ExpectedBeats(ecg, false, 100, 400));
  EXPECT_NE(result.err.find("the last 3 bytes are not a whole record"), std::string::npos)
      << result.err;
}

TEST_F(EcgTool, WrongCommandLinesExitWithTwo) {
  WriteText(Path("ecg.txt"), {1, 2, 3});
  const std::string input = Path("ecg.txt");
  // The input file itself is valid in all rows that name it, so the refusal can only come from the
  // arguments. A threshold without --manual is refused rather than ignored, as is an option whose
  // value is absent at the end of the line.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "no INPUT"},
      {{input, input}, "only one INPUT"},
      {{"--threshold", "200", input}, "add --manual"},
      {{"--manual", "--threshold", "lots", input}, "--threshold needs a number"},
      {{"--manual", "--skip"}, "--skip needs a number"},
      {{"--format", "wav", input}, "--format needs text or emu"},
      {{"--bogus", input}, "unknown option --bogus"},
      {{Path("missing.txt")}, "missing.txt: cannot open"},
      {{"--filtered", Path("no/such/folder/out.txt"), input}, "out.txt: cannot create"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ToolResult result = RunEcgTool(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Output on stdout would look like beats to a program reading it, so a refused run prints
    // nothing there.
    EXPECT_EQ(result.out, "");
  }
  const ToolResult help = RunEcgTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: velmora-ecg"), std::string::npos);
}

// The filtered output must never destroy the recording it is computed from, and a
// failed write must leave the previous output as it was.
TEST_F(EcgTool, OutputIsWrittenBesideAndNeverReplacesTheInput) {
  const std::vector<float> ecg = Ecg();
  WriteText(Path("ecg.txt"), ecg);
  const std::string input = ReadAll(Path("ecg.txt"));
  // A hard link is a second name for the same file. Comparing paths, even cleaned of "./", would
  // not notice that; the tool has to recognise the file itself.
  ASSERT_EQ(::link(Path("ecg.txt").c_str(), Path("linked.txt").c_str()), 0);
  for (const std::string& out :
       {Path("ecg.txt"), dir_.path().toStdString() + "/./ecg.txt", Path("linked.txt")}) {
    SCOPED_TRACE(out);
    const ToolResult result = RunEcgTool({"--filtered", out, Path("ecg.txt")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("the output would replace the input"), std::string::npos)
        << result.err;
    // The message alone is not enough: the recording must still have its old content after the
    // refusal.
    EXPECT_EQ(ReadAll(Path("ecg.txt")), input);
  }

  // A full disk: the output is refused and the previous one stays whole.
  std::ofstream(Path("filtered.txt")) << "previous\n";
  // Eight blocks are 4096 bytes, while 5000 lines of at least two bytes need 10,000 or more, so
  // the write is bound to fail midway.
  const ToolResult full = RunEcgTool({"--filtered", Path("filtered.txt"), Path("ecg.txt")}, 8);
  EXPECT_EQ(full.exitCode, 2);
  EXPECT_NE(full.err.find("filtered.txt: write error: File too large"), std::string::npos)
      << full.err;
  EXPECT_EQ(ReadAll(Path("filtered.txt")), "previous\n");
  // The three files are ecg.txt, linked.txt and filtered.txt. Hidden files are listed as well, so
  // a leftover with a leading dot would be counted.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
      << "no temporary file is left behind";

  // The same command without the limit succeeds, which ties the failure above to the file size
  // alone. The output has one line per sample.
  const ToolResult done = RunEcgTool({"--filtered", Path("filtered.txt"), Path("ecg.txt")});
  EXPECT_EQ(done.exitCode, 0) << done.err;
  const std::string filtered = ReadAll(Path("filtered.txt"));
  EXPECT_EQ(std::count(filtered.begin(), filtered.end(), '\n'), static_cast<long>(ecg.size()));
}

TEST_F(EcgTool, OddInputsAreRefusedWithTheReason) {
  // Opening a fifo for reading normally waits for a writer, and /dev/zero never ends. Both must be
  // refused by their file type, or the tool would hang or read forever.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  // The second line has 1,048,576 characters, far above the limit of 4096 in the message.
  std::ofstream(Path("long.txt")) << "1\n" << std::string(1 << 20, '7') << "\n";
  // The line carries terminal control sequences. The message must quote the ESC and BEL bytes as
  // \x1B and \x07, so that printing it does not clear the screen or change the window title.
  std::ofstream(Path("escape.txt")) << "1\n\x1b[2J\x1b]0;owned\x07\n";
  struct Case {
    std::string input;
    std::string message;
  } cases[] = {
      {Path("fifo"), "fifo: not a regular file"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {dir_.path().toStdString(), "is a folder, not a file"},
      {Path("long.txt"), "long.txt:2: line longer than 4096 bytes"},
      {Path("escape.txt"), "escape.txt:2: not a value in uV: \"\\x1B[2J\\x1B]0;owned\\x07\""},
      {Path("missing.txt"), "missing.txt: cannot open: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const ToolResult result = RunEcgTool({c.input});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << "raw escape on the terminal";
  }
}

// velmora-emu on a full disk keeps the emulation files it would have replaced.
TEST_F(EcgTool, EmulationFilesSurviveAFullDisk) {
  std::ofstream(Path("device.emu")) << "old capture";
  std::ofstream(Path("device_mini.emu")) << "800\r\n";
  // One block is 512 bytes, too little for either file. Both errors are expected in the same run,
  // so failing on the first file must not keep the tool from trying the second.
  const ToolResult full = test::RunProgramTool("velmora-emu", {dir_.path().toStdString()}, 1);
  EXPECT_EQ(full.exitCode, 2);
  EXPECT_NE(full.err.find("device.emu: write error: File too large"), std::string::npos)
      << full.err;
  EXPECT_NE(full.err.find("device_mini.emu: write error: File too large"), std::string::npos)
      << full.err;
  EXPECT_EQ(ReadAll(Path("device.emu")), "old capture");
  EXPECT_EQ(ReadAll(Path("device_mini.emu")), "800\r\n");

  const ToolResult done = test::RunProgramTool("velmora-emu", {dir_.path().toStdString()});
  EXPECT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(ReadAll(Path("device.emu")).size(), 5u * 60 * kEcgSampleRate * kRecordSize);
  // Only the two emulation files may be there, so neither the failed run nor this one left a
  // temporary file behind.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace
}  // namespace velmora
