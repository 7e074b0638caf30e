// The device layer on emulation files and on driver libraries that cannot work:
// no driver, a driver without one of its exports.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "acquisition/device.h"
#include "drivers/d2xx/synthetic_heart.h"
#include "tests/drivers/driver_library.h"

namespace velmora {
namespace {

// Time stands still until a test adds to Now, so the number of records due at a Read is exact and
// does not depend on how fast the machine runs.
class FakeClock : public TMonotonicClock {
 public:
  qint64 NowMs() const override { return Now; }
  qint64 Now = 1000;
};

// Options hands out a pointer to clock_ and a callback that captures this. Devices built from it
// must therefore not outlive the fixture; the tests keep them as locals, which are gone before the
// fixture is.
class DeviceTest : public testing::SimulatedBridgeTest {
 protected:
  TDeviceOptions Options(bool emulation) {
    TDeviceOptions options;
    options.ProgramFolder = QString::fromStdString(folder_.string());
    options.EmulationDevice = emulation;
    options.Clock = &clock_;
    // The caption goes in front, so a box titled "Error" is stored as "Error: ..." and one string
    // comparison covers both parts.
    options.ShowMessage = [this](const QString& text, const QString& caption) {
      messages_.push_back(caption + ": " + text);
    };
    return options;
  }
  // copy_file throws when the target exists, so a test may install each driver only once into its
  // folder.
  void InstallDriver(const char* name) {
    std::filesystem::copy_file(ProgramFile(name), folder_ / name);
  }
  // Binary mode writes the "\r\n" of the interval files byte for byte.
  void WriteText(const char* name, const char* text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  FakeClock clock_;
  std::vector<QString> messages_;
};

TEST_F(DeviceTest, EmulationNeedsTheDriverAllTheSame) {
  // Both emulation files are in place, which leaves the missing driver as the only reason for Open
  // to fail.
  WriteText("device.emu", "12345678");
  WriteText("device_mini.emu", "800\r\n");
  TDevice device(Options(true));
  TDeviceMini mini(Options(true));
  EXPECT_FALSE(device.IsDLLLoaded);
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(mini.Open());
  TEcgSample sample;
  clock_.Now += 1000;
  EXPECT_FALSE(device.Read(sample)) << "nothing plays without the driver";
  EXPECT_TRUE(messages_.empty()) << "a missing driver is the session's to report";
}

TEST_F(DeviceTest, DriverWithoutAnExportShowsOneMessageAndNeverOpens) {
  TDeviceOptions options = Options(false);
  options.ProgramFolder = QStringLiteral(VELMORA_BROKEN_DRIVER_DIR);
  TDevice device(options);
  EXPECT_FALSE(device.IsDLLLoaded);
  // A fatal check, because the lines below index messages_[0].
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].startsWith("Error: Error Load Proc -Start; "))
      << messages_[0].toStdString();
  bool isNumber = false;
  // Everything behind the first "; " must convert as a whole; toInt clears the flag if other text
  // is mixed in.
  messages_[0].section("; ", 1).toInt(&isNumber);
  EXPECT_TRUE(isNumber);
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(device.HasDriverEntries());
  // The failed Open above must not add a second message.
  EXPECT_EQ(messages_.size(), 1u);
}

// A recording played back through TDevice gives exactly what the ECG chain
// gives for the same raw values, at 500 frames per second of the clock.
TEST_F(DeviceTest, PlaybackRunsTheEcgChainOnEveryRecord) {
  InstallDriver("ecgrec_v2.so");
  sim::SyntheticHeart heart;
  std::vector<float> raw;
  {
    // The inner scope closes the stream, so all records are flushed to the file before the device
    // opens it.
    std::ofstream out(folder_ / "device.emu", std::ios::binary);
    // 2000 records last 4 s at 500 per second, longer than the 3 s played below, so the playback
    // stays within the file.
    for (int n = 0; n < 2000; ++n) {
      const float values[2] = {static_cast<float>(heart.EcgMicrovolts(n)), 34.0f};
      raw.push_back(values[0]);
      out.write(reinterpret_cast<const char*>(values), sizeof values);
    }
  }
  TDevice device(Options(true));
  ASSERT_TRUE(device.IsDLLLoaded);
  device.SetECGInvert(true);
  device.SetupECG(false, 50, 400);
  ASSERT_TRUE(device.Open());
  // The reference chain gets the same settings in the same order as the device. Filters and
  // detectors carry state from sample to sample, so one differing call or skipped value would
  // shift everything after it.
  EcgChain reference;
  reference.SetECGInvert(true);
  reference.SetupECG(false, 50, 400);

  int frames = 0, beats = 0;
  for (int tick = 0; tick < 30; ++tick) {  // 3 s of 100 ms timer ticks
    clock_.Now += 100;
    TEcgSample sample;
    while (device.Read(sample)) {
      if (frames == 1000) {
        device.SetManual(true);  // takes effect on the very next frame
        reference.SetManual(true);
      }
      const EcgChainSample expected = reference.Put(raw[frames % raw.size()]);
      ASSERT_EQ(static_cast<float>(sample.Time), static_cast<float>(frames / 500.0)) << frames;
      ASSERT_EQ(sample.Value, expected.ecg) << frames;
      ASSERT_EQ(sample.HasBeat, expected.beat) << frames;
      // The chain marks a sample without a beat by a pulse value of -1; the device's RR is only
      // looked at when HasBeat is set.
      ASSERT_EQ(sample.HasBeat ? sample.RR : -1.0f, expected.pulseValue) << frames;
      if (expected.beat) {
        ++beats;
        EXPECT_EQ(static_cast<float>(sample.RTime), static_cast<float>(expected.pulseTime));
        EXPECT_EQ(sample.RValue, expected.pulseEcgValue);
      }
      ++frames;
    }
    // 100 ms at 500 frames per second are 50 frames: 50 after the first tick, 1500 after the last.
    EXPECT_EQ(frames, (tick + 1) * 50) << "a tick drains what is due and no more";
  }
  // Without this the comparison would also pass if neither side ever found a beat.
  EXPECT_GT(beats, 2);
  EXPECT_EQ(device.GlobalCounter(), frames);
  device.Close();
  TEcgSample sample;
  clock_.Now += 1000;
  EXPECT_FALSE(device.Read(sample));
  ASSERT_TRUE(device.Open());  // opening again starts afresh
  // The 10 ms make the first record due again. The run before ended at frame 1499, or 2.998 s, so
  // a time of 0 shows that the count restarted.
  clock_.Now += 10;
  ASSERT_TRUE(device.Read(sample));
  EXPECT_EQ(sample.Time, 0.0);
}

TEST_F(DeviceTest, MiniPlaybackDeliversIntervalsAndSkipsZeros) {
  InstallDriver("pulsor.so");
  WriteText("device_mini.emu", "800\r\n0\r\n1000\r\n");
  TDeviceMini mini(Options(true));
  ASSERT_TRUE(mini.Open());
  // Prefilled with values no record holds, so the checks below prove that Read wrote both fields.
  TPulseBeat beat{-5, -5};
  clock_.Now += 1;
  ASSERT_TRUE(mini.Read(beat));
  EXPECT_EQ(beat.RR, 800);
  EXPECT_EQ(beat.Time, 0);
  EXPECT_FALSE(mini.Read(beat)) << "nothing due before 800 ms";
  // At 800 ms both the 0 line and the 1000 line are due. The first Read uses up the 0 line and
  // returns false, the second delivers 1000 at the same clock reading. False therefore does not
  // mean that nothing more is due.
  clock_.Now += 800;
  beat.RR = -5;
  EXPECT_FALSE(mini.Read(beat)) << "the 0 line is no beat";
  EXPECT_EQ(beat.RR, 0);
  ASSERT_TRUE(mini.Read(beat));
  EXPECT_EQ(beat.RR, 1000);
  // A beat's time is the sum of the intervals before it: 800 + 0.
  EXPECT_EQ(beat.Time, 800);
}

// Bad emulation records never reach a session: a NaN or infinite ECG value is
// skipped instead of poisoning the filters for the rest of the run, and a
// negative interval is no beat of 64736 ms.
TEST_F(DeviceTest, BadEmulationRecordsAreSkipped) {
  InstallDriver("ecgrec_v2.so");
  InstallDriver("pulsor.so");
  {
    std::ofstream out(folder_ / "device.emu", std::ios::binary);
    for (int n = 0; n < 100; ++n) {
      float ecg = static_cast<float>(100 * std::sin(n / 10.0));
      if (n == 40) {
        ecg = std::numeric_limits<float>::quiet_NaN();
      } else if (n == 41) {
        ecg = std::numeric_limits<float>::infinity();
      }
      const float values[2] = {ecg, 34.0f};
      out.write(reinterpret_cast<const char*>(values), sizeof values);
    }
  }
  // Read as an unsigned 16-bit number, -800 would be 65536 - 800 = 64736.
  WriteText("device_mini.emu", "-800\r\n800\r\n-1\r\n");
  TDevice device(Options(true));
  TDeviceMini mini(Options(true));
  ASSERT_TRUE(device.Open());
  ASSERT_TRUE(mini.Open());
  clock_.Now += 200;  // the 100 records
  int frames = 0;
  TEcgSample sample;
  // The loop ends at the first false, so reaching 98 of 100 frames shows that Read steps over
  // records 40 and 41 by itself instead of returning false for them.
  while (device.Read(sample)) {
    ASSERT_TRUE(std::isfinite(sample.Value)) << frames;
    ++frames;
  }
  EXPECT_EQ(frames, 98);
  std::vector<float> beats;
  for (int tick = 0; tick < 40; ++tick) {  // 4 s
    clock_.Now += 100;
    TPulseBeat beat;
    while (mini.Read(beat)) {
      beats.push_back(beat.RR);
    }
  }
  // The file holds a single usable interval, so five beats also show that playback starts over at
  // its end.
  EXPECT_EQ(beats, std::vector<float>(5, 800.0f)) << "one 800 ms beat per 800 ms";
}

// The emulation files the build lays into the program folder tell of one
// heart: the beats found in "device.emu" have the intervals of "device_mini.emu".
TEST_F(DeviceTest, ShippedEmulationFilesDescribeOneHeart) {
  TDeviceOptions options = Options(true);
  options.ProgramFolder = QStringLiteral(VELMORA_PROGRAM_DIR);
  // Five minutes at 500 records per second, two 4-byte floats each: 1,200,000 bytes.
  ASSERT_EQ(std::filesystem::file_size(ProgramFile("device.emu")), 5u * 60 * 500 * 8);
  // The interval file has no absolute times, so the first beat's time comes from the heart model
  // and the rest are summed up from it. intervals[i] is the interval that ends at beatTimes[i];
  // the first beat has none, hence the 0.
  std::vector<double> beatTimes = {sim::SyntheticHeart().BeatTime(0)};
  std::vector<double> intervals = {0};
  {
    std::ifstream mini(ProgramFile("device_mini.emu"));
    for (int rr; mini >> rr;) {
      intervals.push_back(rr);
      beatTimes.push_back(beatTimes.back() + rr / 1000.0);
    }
  }
  ASSERT_GT(intervals.size(), 300u) << "five minutes of beats";

  TDevice device(options);
  ASSERT_TRUE(device.Open());
  int compared = 0;
  for (int tick = 0; tick < 200; ++tick) {  // 20 s
    clock_.Now += 100;
    TEcgSample sample;
    while (device.Read(sample)) {
      const float rr = sample.RR;
      const float at = static_cast<float>(sample.RTime);
      // Beats without an interval and those of the first 2 s, while filters and detector settle,
      // are left out.
      if (!sample.HasBeat || rr <= 0 || at < 2) {
        continue;
      }
      // Frame 0 is the recorder's sample 1.
      const auto i = std::lower_bound(beatTimes.begin(), beatTimes.end(), at + 0.002 - 0.05) -
                     beatTimes.begin();
      // The search begins 50 ms before the detected time, more than the 30 ms tolerance below, so
      // a beat reported slightly late still finds its own entry. For 10.000 s it takes the first
      // beat from 9.952 s on. Past the last beat it yields the end, which must not be indexed.
      ASSERT_LT(static_cast<size_t>(i), beatTimes.size());
      EXPECT_NEAR(beatTimes[i], at + 0.002, 0.03);
      // 6 ms are three sample periods of 2 ms.
      EXPECT_NEAR(rr, intervals[i], 6.0);
      ++compared;
    }
  }
  // 18 s remain after the first two, so at least one beat per second must have been compared; a
  // loop that compared nothing fails here.
  EXPECT_GE(compared, 18);
}

}  // namespace
}  // namespace velmora
