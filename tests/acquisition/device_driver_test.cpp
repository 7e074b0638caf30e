// The device layer through the real pieces: the simulated bridge, the driver
// library loaded with dlopen from the program folder, and the ECG chain. The
// simulated heart is known, so the beats that come out can be checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "acquisition/device.h"
#include "drivers/d2xx/sim_encoding.h"
#include "drivers/d2xx/synthetic_heart.h"
#include "tests/drivers/driver_library.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

class DeviceOnSimulatedBridge : public testing::SimulatedBridgeTest {
 protected:
  TDeviceOptions Options(const std::filesystem::path& folder) {
    TDeviceOptions options;
    options.ProgramFolder = QString::fromStdString(folder.string());
    return options;
  }
  // Calls `tick` every 100 ms, like a session's timer, for `ms` milliseconds.
  template <typename Tick>
  static void RunTimer(int ms, Tick tick) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    tick();
  }
};

struct Beat {
  float rr, time, amplitude;
};

TEST_F(DeviceOnSimulatedBridge, RecorderBeatsMatchTheSimulatedHeart) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "3", 1);  // leaves the data thread room on a busy machine
  TDevice device(Options(VELMORA_PROGRAM_DIR));
  ASSERT_TRUE(device.IsDLLLoaded);
  ASSERT_TRUE(device.Open());
  std::vector<Beat> beats;
  int frames = 0;
  float lastTime = -1;
  RunTimer(5000, [&] {
    TEcgSample sample;
    while (device.Read(sample)) {
      const float t = static_cast<float>(sample.Time);
      ASSERT_EQ(t, static_cast<float>(frames / 500.0));
      ASSERT_LT(std::abs(sample.Value), 3000.0f);
      ++frames;
      lastTime = t;
      if (sample.HasBeat && sample.RR > 0) {
        beats.push_back({sample.RR, static_cast<float>(sample.RTime), sample.RValue});
      }
    }
  });
  device.Close();
  ASSERT_GT(frames, 6000) << "about 15 s of signal at three times the real rate";

  // Frame 0 is sample 1 of the stream: the first sample only brings the decoder
  // into step.
  sim::SyntheticHeart heart;
  const size_t first = heart.FirstBeatFrom(2.0);
  const size_t last = heart.FirstBeatFrom(lastTime - 0.5);
  int matched = 0;
  for (const Beat& beat : beats) {
    if (beat.time < 2.0) {
      continue;  // the filters and the detector's threshold settle first
    }
    const size_t i = heart.FirstBeatFrom(beat.time + 0.002 - 0.05);
    ASSERT_NEAR(heart.BeatTime(i), beat.time + 0.002, 0.03) << "a beat where the heart had none";
    EXPECT_NEAR(beat.rr, heart.Interval(i), 6.0) << "beat " << i;
    EXPECT_GT(beat.amplitude, 600.0f);
    ++matched;
  }
  EXPECT_GE(matched, static_cast<int>(last - first) - 1) << "every beat of the heart is found";
  EXPECT_LE(matched, static_cast<int>(last - first) + 1);
}

TEST_F(DeviceOnSimulatedBridge, PulseSensorIntervalsAreTheHeartsIntervals) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "pulse", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "2", 1);
  TDeviceMini mini(Options(VELMORA_PROGRAM_DIR));
  ASSERT_TRUE(mini.Open());
  std::vector<std::pair<float, float>> beats;
  RunTimer(4000, [&] {
    TPulseBeat beat;
    while (mini.Read(beat)) {
      beats.emplace_back(beat.RR, static_cast<float>(beat.Time));
    }
  });
  mini.Close();
  sim::SyntheticHeart heart;
  ASSERT_GE(beats.size(), 6u);
  float sum = 0;
  for (size_t i = 0; i < beats.size(); ++i) {
    EXPECT_EQ(beats[i].first, std::lround(heart.Interval(i + 1))) << i;
    EXPECT_EQ(beats[i].second, sum);
    sum += beats[i].first;
  }
}

TEST_F(DeviceOnSimulatedBridge, PulseSensorFramesZeroAnd812And0And790) {
  std::vector<uint8_t> stream;
  for (uint16_t value : {0, 0, 812, 0, 790}) {  // the first sample brings sync
    const uint16_t values[32] = {value};
    sim::AppendPulseSample(stream, values, 1);
  }
  std::ofstream(folder_ / "pulse.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()),
             static_cast<std::streamsize>(stream.size()));
  setenv("VELMORA_D2XX_STREAM", (folder_ / "pulse.bin").c_str(), 1);
  setenv("VELMORA_D2XX_SIM_DEVICES", "pulse", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "4", 1);
  TDeviceMini mini(Options(VELMORA_PROGRAM_DIR));
  ASSERT_TRUE(mini.Open());
  struct Call {
    bool result;
    float rr, at;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  RunTimer(2000, [&] {
    for (;;) {
      TPulseBeat beat{-5, -5};
      const bool result = mini.Read(beat);
      if (beat.RR == -5) {
        break;  // no frame
      }
      calls.push_back({result, beat.RR, static_cast<float>(beat.Time)});
    }
  });
  mini.Close();
  const std::vector<Call> expected = {
      {false, 0, -5}, {true, 812, 0}, {false, 0, -5}, {true, 790, 812}};
  EXPECT_EQ(calls, expected);
}

TEST_F(DeviceOnSimulatedBridge, CaptureHoldsTheRawFramesThatReadConsumed) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "4", 1);
  std::filesystem::copy_file(ProgramFile("ecgrec_v2.so"), folder_ / "ecgrec_v2.so");
  TDeviceOptions options = Options(folder_);
  options.DeviceWriteEmuData = true;
  std::vector<float> filtered;
  {
    TDevice device(options);
    device.SetECGInvert(true);
    ASSERT_TRUE(device.Open());
    RunTimer(1000, [&] {
      TEcgSample sample;
      while (device.Read(sample)) {
        filtered.push_back(sample.Value);
      }
    });
    device.Close();
  }
  ASSERT_GT(filtered.size(), 1000u);
  std::ifstream capture(folder_ / "device.emu", std::ios::binary | std::ios::ate);
  ASSERT_EQ(static_cast<size_t>(capture.tellg()), filtered.size() * 8);
  // Replaying the captured raw values through an inverting chain gives what
  // the device gave: the capture holds them before inversion and filtering.
  capture.seekg(0);
  EcgChain chain;
  chain.SetECGInvert(true);
  for (float expected : filtered) {
    float record[2];
    capture.read(reinterpret_cast<char*>(record), sizeof record);
    ASSERT_EQ(chain.Put(record[0]).ecg, expected);
    ASSERT_NEAR(record[1], 34.0f, 0.5f) << "channel 1 is the temperature";
  }
}

}  // namespace
}  // namespace velmora
