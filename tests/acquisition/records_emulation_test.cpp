#include "acquisition/emulation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "acquisition/record_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"

namespace velmora {
namespace {

using test::WriteBytes;

class FakeClock : public TMonotonicClock {
 public:
  qint64 NowMs() const override { return Now; }
  qint64 Now = 5'000'000;  // anywhere: pacing counts from the opening
};

// Frames (k, 100 + k) for k = 1 .. count.
QByteArray EcgFrames(int count) {
  QByteArray bytes;
  for (int k = 1; k <= count; ++k) {
    const float values[2] = {static_cast<float>(k), static_cast<float>(100 + k)};
    bytes.append(reinterpret_cast<const char*>(values), sizeof values);
  }
  return bytes;
}

std::vector<float> Drain(TEmuPlayback& playback) {
  std::vector<float> taken;
  float ecg = 0;
  float temperature = 0;
  while (playback.Next(ecg, temperature)) {
    EXPECT_EQ(temperature, ecg + 100);
    taken.push_back(ecg);
  }
  return taken;
}

TEST(EmulationPacing, DueRecordsRoundHalfToEven) {
  struct Case {
    qint64 elapsed;
    qint64 due;
  } cases[] = {{-5, 0},
               {0, 0},
               {1, 0},
               {2, 1},
               {3, 2},
               {5, 2},
               {7, 4},
               {999, 500},
               {1000, 500},
               {1001, 500},
               {3'600'000, 1'800'000}};
  for (const auto& c : cases) {
    EXPECT_EQ(DueEcgRecords(c.elapsed), c.due) << c.elapsed;
  }
}

TEST(EcgEmulation, PlaybackKeepsStepWithTheClockAndLoops) {
  QTemporaryDir dir;
  const QString name = dir.filePath("device.emu");
  WriteBytes(name, EcgFrames(3));
  FakeClock clock;
  TEmuPlayback playback(clock);
  ASSERT_TRUE(playback.Open(name));

  struct Step {
    qint64 at;
    std::vector<float> frames;
  } steps[] = {
      {0, {}},     {1, {}},  // 0.5 record rounds to 0
      {3, {1, 2}},           // 1.5 rounds to 2
      {5, {}},               // 2.5 rounds to 2
      {7, {3, 1}},           // 3.5 rounds to 4: the file starts again
      {10, {2}},
  };
  const qint64 start = clock.Now;
  for (const auto& step : steps) {
    clock.Now = start + step.at;
    EXPECT_EQ(Drain(playback), step.frames) << "at " << step.at;
  }
  clock.Now = start + 1000;
  EXPECT_EQ(Drain(playback).size(), 495u);
  EXPECT_EQ(playback.Taken(), 500);

  // Opening again starts the pacing and the file afresh.
  ASSERT_TRUE(playback.Open(name));
  clock.Now += 2;
  EXPECT_EQ(Drain(playback), std::vector<float>({1}));
}

TEST(EcgEmulation, MissingEmptyOrCutFiles) {
  QTemporaryDir dir;
  FakeClock clock;
  TEmuPlayback playback(clock);
  const qint64 start = clock.Now;
  EXPECT_FALSE(playback.Open(dir.filePath("device.emu")));
  clock.Now = start + 1000;
  EXPECT_TRUE(Drain(playback).empty());

  WriteBytes(dir.filePath("empty.emu"), QByteArray());
  EXPECT_TRUE(playback.Open(dir.filePath("empty.emu")));
  clock.Now += 1000;
  EXPECT_TRUE(Drain(playback).empty());
  EXPECT_EQ(playback.Taken(), 0);

  // A cut last record is never delivered: the playback starts again before it.
  WriteBytes(dir.filePath("cut.emu"), EcgFrames(2) + QByteArray(5, '\x01'));
  EXPECT_TRUE(playback.Open(dir.filePath("cut.emu")));
  clock.Now += 10;
  EXPECT_EQ(Drain(playback), std::vector<float>({1, 2, 1, 2, 1}));
}

TEST(EcgEmulation, CaptureReplacesTheFileAndReplaysAsCaptured) {
  QTemporaryDir dir;
  const QString name = dir.filePath("device.emu");
  WriteBytes(name, QByteArray(100, 'x'));
  TEmuCapture capture;
  EXPECT_FALSE(capture.Append(1, 2));  // not open yet
  ASSERT_TRUE(capture.Open(name));
  EXPECT_EQ(MapRecordFile(name), nullptr);  // held exclusively while capturing
  TEmuCapture second;
  EXPECT_FALSE(second.Open(name));
  EXPECT_TRUE(capture.Append(1, 101));
  EXPECT_TRUE(capture.Append(2, 102));
  capture.Close();
  EXPECT_FALSE(capture.Append(3, 103));

  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), EcgFrames(2));

  FakeClock clock;
  TEmuPlayback playback(clock);
  ASSERT_TRUE(playback.Open(name));
  clock.Now += 6;
  EXPECT_EQ(Drain(playback), std::vector<float>({1, 2, 1}));
}

// On a full disk the capture ends at its last whole frame: a frame written after a gap
// would put a jump in time into the capture, a part frame would shift all later ones.
TEST(EcgEmulation, CaptureStopsAtTheFirstFailedWrite) {
  test::TSmallDisk disk(64);
  if (!disk.Mounted())
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  const QString name = QString::fromStdString((disk.Path() / "device.emu").string());
  TEmuCapture capture;
  ASSERT_TRUE(capture.Open(name));
  disk.Fill(4096);
  int written = 0;
  while (written < 100000 &&
         capture.Append(static_cast<float>(written + 1), static_cast<float>(101 + written))) {
    ++written;
  }
  ASSERT_LT(written, 100000) << "the disk never filled";
  std::filesystem::remove(disk.Path() / "filler");
  EXPECT_FALSE(capture.Append(0, 0)) << "nothing is written after the failure";
  EXPECT_FALSE(capture.IsOpen());
  EXPECT_EQ(test::ReadBytes(name), EcgFrames(written));
}

// A record whose ECG value is not a number would poison the filters for good:
// playback skips it (its time slot passes) and delivers the next due record.
TEST(EcgEmulation, RecordsWithoutAFiniteEcgValueAreSkipped) {
  QTemporaryDir dir;
  const QString name = dir.filePath("device.emu");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  QByteArray bytes;
  for (float ecg : {1.0f, nan, 3.0f, inf, -inf, 6.0f}) {
    const float values[2] = {ecg, ecg + 100};
    bytes.append(reinterpret_cast<const char*>(values), sizeof values);
  }
  WriteBytes(name, bytes);
  FakeClock clock;
  TEmuPlayback playback(clock);
  ASSERT_TRUE(playback.Open(name));
  const qint64 start = clock.Now;
  clock.Now = start + 12;  // six records due
  EXPECT_EQ(Drain(playback), std::vector<float>({1, 3, 6}));
  EXPECT_EQ(playback.Taken(), 6);
  clock.Now = start + 16;  // two more: record 1 again, then one skipped
  EXPECT_EQ(Drain(playback), std::vector<float>({1}));
  EXPECT_EQ(playback.Taken(), 8);

  // Nothing but bad records: nothing delivered, and the pacing keeps step.
  const float bad[4] = {nan, 0, inf, 0};
  WriteBytes(name, QByteArray(reinterpret_cast<const char*>(bad), sizeof bad));
  ASSERT_TRUE(playback.Open(name));
  clock.Now += 1000;
  EXPECT_TRUE(Drain(playback).empty());
  EXPECT_EQ(playback.Taken(), 500);
}

// A recording cut at any moment must not put an odd interval into the rhythm at every
// loop: the beats go on across the join as the recording had them.
TEST(EcgEmulation, TheLoopJoinsTheBeatsInTheirRhythm) {
  // Narrow R waves on a slow baseline; the intervals repeat a breathing-like cycle. The
  // recording ends 0.7 s after its last beat and starts 0.45 s before its first, so a
  // plain loop would give a 1.15 s interval.
  const double cycle[] = {0.82, 0.88, 0.94, 0.90, 0.86};
  std::vector<double> beats;
  for (double t = 0.45; beats.size() < 45; t += cycle[beats.size() % 5]) {
    beats.push_back(t);
  }
  const double length = beats.back() + 0.7;
  const auto records = static_cast<int>(length * kEcgSampleRate);
  QByteArray bytes;
  for (int n = 0; n < records; ++n) {
    const double t = static_cast<double>(n) / kEcgSampleRate;
    double ecg = 80.0 * std::sin(2 * M_PI * 0.07 * t);
    for (double beat : beats) {
      ecg += 1000.0 * std::max(0.0, 1.0 - std::abs(t - beat) / 0.012);
    }
    const float values[2] = {static_cast<float>(ecg), 34.0f};
    bytes.append(reinterpret_cast<const char*>(values), sizeof values);
  }
  QTemporaryDir dir;
  const QString name = dir.filePath("device.emu");
  WriteBytes(name, bytes);

  FakeClock clock;
  TEmuPlayback playback(clock);
  ASSERT_TRUE(playback.Open(name));
  std::vector<float> played;
  for (int step = 0; step < 3 * records / 500; ++step) {
    clock.Now += 1000;
    float ecg = 0;
    float temperature = 0;
    while (playback.Next(ecg, temperature)) {
      played.push_back(ecg);
    }
  }
  // The R waves as the played samples show them; every interval is one of the cycle's.
  std::vector<double> intervals;
  long last = -1;
  for (std::size_t i = 1; i + 1 < played.size(); ++i) {
    if (played[i] > 500 && played[i] >= played[i - 1] && played[i] > played[i + 1]) {
      if (last >= 0) {
        intervals.push_back((static_cast<double>(i) - static_cast<double>(last)) * 1000.0 /
                            kEcgSampleRate);
      }
      last = static_cast<long>(i);
    }
  }
  ASSERT_GT(intervals.size(), 2 * beats.size());  // two joins at least
  for (double interval : intervals) {
    const bool inCycle = std::any_of(std::begin(cycle), std::end(cycle), [&](double c) {
      return std::abs(c * 1000 - interval) <= 2.0;
    });
    EXPECT_TRUE(inCycle) << interval << " ms";
  }
}

struct MiniStep {
  qint64 at;
  std::optional<int> value;
};

void RunMini(const QByteArray& contents, const std::vector<MiniStep>& steps) {
  QTemporaryDir dir;
  const QString name = dir.filePath("device_mini.emu");
  WriteBytes(name, contents);
  FakeClock clock;
  TEmuMiniPlayback playback(clock);
  playback.Open(name);
  const qint64 start = clock.Now;
  for (const MiniStep& step : steps) {
    clock.Now = start + step.at;
    EXPECT_EQ(playback.Next(), step.value) << contents.toStdString() << " at " << step.at;
  }
}

TEST(MiniEmulation, EachIntervalIsDueOnceTheSumBeforeItHasPassed) {
  RunMini("800\r\n1000\r\n", {{0, std::nullopt},
                              {1, 800},
                              {1, std::nullopt},
                              {800, std::nullopt},
                              {801, 1000},
                              {1800, std::nullopt},
                              {1801, 800},
                              {2600, std::nullopt},
                              {2601, 1000}});
  // "0" is taken (the next line is due at once) and delivered as 0.
  RunMini("0\n500", {{1, 0}, {1, 500}, {1, std::nullopt}, {501, 0}, {501, 500}});
}

TEST(MiniEmulation, LinesThatAreNotNumbersGiveNothingAndAddNothing) {
  RunMini("abc\n700\n\n12.5\n", {{1, std::nullopt},  // "abc"
                                 {1, 700},
                                 {701, std::nullopt},  // empty line
                                 {701, std::nullopt},  // "12.5"
                                 {701, std::nullopt},  // "abc" again
                                 {701, 700},
                                 {1401, std::nullopt}});
  RunMini("", {{1, std::nullopt}, {100000, std::nullopt}});
  RunMini(
      "\xEF\xBB\xBF"
      "900\n",
      {{1, 900}, {901, 900}});
}

// Values the pulse sensor's 16-bit field cannot hold (negative, above 65535)
// are skipped like lines that are no numbers: nothing delivered, nothing added.
// A negative value would otherwise make every later line due at once.
TEST(MiniEmulation, ValuesOutsideTheSensorsRangeAreSkipped) {
  RunMini("-800\n800\n70000\n65535\n", {{1, std::nullopt},  // -800
                                        {1, 800},
                                        {1, std::nullopt},
                                        {801, std::nullopt},  // 70000
                                        {801, 65535},
                                        {801, std::nullopt},
                                        {66336, std::nullopt},  // -800
                                        {66336, 800}});
  RunMini("-1\n-2\n", {{1, std::nullopt}, {1, std::nullopt}, {1, std::nullopt}});
}

TEST(MiniEmulation, MissingFileGivesNothing) {
  QTemporaryDir dir;
  FakeClock clock;
  TEmuMiniPlayback playback(clock);
  playback.Open(dir.filePath("device_mini.emu"));
  EXPECT_TRUE(playback.Lines().isEmpty());
  clock.Now += 100000;
  EXPECT_EQ(playback.Next(), std::nullopt);
}

}  // namespace
}  // namespace velmora
