// "ecgrec_v2.so" and "pulsor.so" loaded with dlopen from the program folder,
// over the simulated bridge: results and log lines of each export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>

#include "drivers/d2xx/sim_encoding.h"
#include "tests/drivers/driver_library.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;
// A log is named after the library file: its stem plus "_0.log", so "pulsor.so" writes
// "pulsor_0.log". LogLines and WaitForLine look for these names in the test's own folder.
constexpr const char* kRecorderLog = "ecgrec_v2_0.log";
constexpr const char* kPulseLog = "pulsor_0.log";

// Reads a channel's value by byte offset with memcpy, since a frame arrives as an untyped pointer:
// channel 1 is the four bytes that start 4 bytes after Values. The channel is not checked, so the
// caller must stay inside the array.
float FloatAt(const void* frame, int channel) {
  float value;
  std::memcpy(
      &value,
      static_cast<const uint8_t*>(frame) + offsetof(TDataFrame, Values) + sizeof value * channel,
      sizeof value);
  return value;
}

// Takes a byte offset, not an index. It also serves to compare unused value slots as raw bits:
// 0xFFFFFFFF read as a float is a NaN, which compares unequal even to itself.
uint32_t U32At(const void* frame, size_t offset) {
  uint32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(frame) + offset, sizeof value);
  return value;
}

// Matches a whole line exactly; part of a line does not count.
bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A relative name lands in the test's temporary folder, because SetUp made that the working
// directory. The stream is closed on return, so the bytes are on file before the driver is told to
// play them.
void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

using RecorderDriver = SimulatedBridgeTest;

// The library lives in an inner block so that it is unloaded before the log is read; the log can
// then be compared to its very last line.
TEST_F(RecorderDriver, OneCycleLogsEveryStepAndDeliversTheSimulatedSignal) {
  // These variables outlive the test, but SetUp of the next test clears them, so a test sets just
  // the ones it needs.
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "4", 1);
  {
    DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
    void* device = driver.Open(nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(driver.QueryDevice(device), device) << "DEVINFO heads the control block";
    const auto* channel = static_cast<const char*>(driver.QueryChannel(device, 0));
    ASSERT_NE(channel, nullptr);
    EXPECT_STREQ(channel, "ECG");
    EXPECT_EQ(driver.QueryChannel(device, 2), nullptr);
    // The simulated recorder refuses masks beyond its two channels, so success
    // shows that 0xFF went out as B2 03 00.
    ASSERT_EQ(driver.Start(device, 0xFF), 1);
    // While the data thread runs, a second Start and a QueryDevice are both refused. Each leaves
    // its own line in the log, which is why they appear between "Start success" and "exiting data
    // thread" below.
    EXPECT_EQ(driver.Start(device, VELMORA_RECORDER_CHANNELS), 0);
    EXPECT_EQ(driver.QueryDevice(device), nullptr);
    std::vector<uint32_t> cycles;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
      // Drains the ring until Read returns null, then sleeps. At 2000 samples per second about 40
      // frames gather in each 20 ms pause.
      while (void* frame = driver.Read(device)) {
        cycles.push_back(U32At(frame, offsetof(TDataFrame, Cycles)));
        EXPECT_NEAR(FloatAt(frame, 1), 34.0f, 0.5f);
        EXPECT_LT(std::abs(FloatAt(frame, 0)), 2000.0f);
        // The recorder fills two channels; the slot after them must hold the all-ones filler.
        EXPECT_EQ(U32At(frame, offsetof(TDataFrame, Values[2])), 0xFFFFFFFFu);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // 2000 samples per second for 400 ms give about 800 frames, so the limit of 500 leaves room
    // for a slow start or a busy machine.
    ASSERT_GT(cycles.size(), 500u) << "four times 500 samples per second";
    // The count starts at 0 and rises by one per frame, so a lost, repeated or reordered frame
    // shows up here at its index.
    for (size_t i = 0; i < cycles.size(); ++i) {
      EXPECT_EQ(cycles[i], i);
    }
    EXPECT_EQ(driver.Stop(device), 1);
    // The second Stop and the second Close must fail without harm: the device is no longer
    // running, and after the first Close the handle is no longer in the table.
    EXPECT_EQ(driver.Stop(device), 0);
    EXPECT_EQ(driver.Close(device), 1);
    EXPECT_EQ(driver.Close(device), 0);
  }
  const Lines log = LogLines(kRecorderLog);
  const Lines opening = {
      "Found 1 FTDI USB device(s)",
      "Device 0 serial number: SIMECG01",
      "Found 1 FTDI USB device(s)",
      "Device 0: Name ECGREC2, Version 1.05, Date 12-03-2012",
      "Device 0 open success",
      "Opened 1 device(s)",
      "Device 0 QueryChannel error: invalid channel number",
      "Device 0 entering data thread",
      "Device 0 Start success",
      "Device 0 start error: device is already running",
      "Device 0 QueryDevice error: device is busy",
      "Device 0 exiting data thread",
      "- frames lost due to synchronization problems: 0",
      "- frames lost due to buffer overflow: 0",
  };
  // 14 opening lines, three checked one by one and five closing lines make 22. The assertion must
  // come first, because the fixed indexes and iterators below would run past the end of a shorter
  // log.
  ASSERT_GE(log.size(), opening.size() + 8);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 14), opening);
  // Just the prefix is compared, as the number depends on how the reads happened to fall.
  EXPECT_TRUE(log[14].starts_with("- maximum bytes returned by FT_Read: ")) << log[14];
  EXPECT_EQ(log[15], "Device 0 Stop success");
  EXPECT_TRUE(log[16].starts_with("- read ") && log[16].ends_with("%)")) << log[16];
  // The line about a device that is not running comes twice: once from the second Stop, and once
  // from Close, which tries to stop the device itself before closing it.
  const Lines closing = {"Device 0 stop error: device is not running",
                         "Device 0 stop error: device is not running", "Device 0 close success",
                         "Opened 0 device(s)", "Device ? close error: invalid device handle"};
  EXPECT_EQ(Lines(log.begin() + 17, log.end()), closing);
}

TEST_F(RecorderDriver, FramesOfAStreamFileAndTheEfficiencyOf49In50) {
  // 50 samples: the first only brings sync, 49 frames follow.
  const std::vector<uint8_t> sample = {0x01, 0x10, 0x20, 0x38, 0x80, 0x90, 0xA0, 0xB2};
  std::vector<uint8_t> stream;
  for (int i = 0; i < 50; ++i) {
    stream.insert(stream.end(), sample.begin(), sample.end());
  }
  WriteFile("capture.bin", stream);
  setenv("VELMORA_D2XX_STREAM", (folder_ / "capture.bin").c_str(), 1);
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "10", 1);
  {
    DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
    void* device = driver.Open("SIMECG01");
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(driver.Start(device, VELMORA_RECORDER_CHANNELS), 1);
    // Waiting until the whole file has played means the frames are already in the ring, so no call
    // below comes back empty too early and spoils the efficiency figure.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the file plays in 10 ms
    int frames = 0;
    // Exactly 50 calls are made, because the driver counts them: 49 return a frame and the last
    // returns null, giving 49 / 50 = 98%. Another Read anywhere in this test would change the
    // logged line.
    for (int call = 0; call < 50; ++call) {
      if (void* frame = driver.Read(device)) {
        EXPECT_EQ(FloatAt(frame, 0), 0.0f);
        EXPECT_EQ(U32At(frame, offsetof(TDataFrame, Cycles)), static_cast<uint32_t>(frames));
        ++frames;
      }
    }
    EXPECT_EQ(frames, 49);
    EXPECT_EQ(driver.Stop(device), 1);
    EXPECT_EQ(driver.Close(device), 1);
  }
  const Lines log = LogLines(kRecorderLog);
  EXPECT_TRUE(Contains(log, "- read 49 data frames in 50 calls (efficiency 98%)"))
      << ::testing::PrintToString(log);
}

TEST_F(RecorderDriver, GarbageStreamIsCountedNotFatal) {
  // The fixed seed gives the same bytes on each run, since the standard defines the output of
  // mt19937 exactly.
  std::mt19937 random(7);
  std::vector<uint8_t> garbage(20000);
  for (auto& b : garbage) {
    b = static_cast<uint8_t>(random());
  }
  WriteFile("garbage.bin", garbage);
  setenv("VELMORA_D2XX_STREAM", (folder_ / "garbage.bin").c_str(), 1);
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "20", 1);
  {
    DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
    void* device = driver.Open(nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(driver.Start(device, VELMORA_RECORDER_CHANNELS), 1);
    // At speed 20 the 20000 bytes play in about 250 ms (400 bytes took 10 ms at speed 10), and 30
    // pauses of 10 ms cover that. Reading along keeps the ring from filling; what the frames hold
    // does not matter here.
    for (int i = 0; i < 30; ++i) {
      while (driver.Read(device) != nullptr) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(driver.Stop(device), 1);
    EXPECT_EQ(driver.Close(device), 1);
  }
  const Lines log = LogLines(kRecorderLog);
  const auto lost = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.starts_with("- frames lost due to synchronization problems: ");
  });
  // The iterator must be checked before it is used. The number is whatever follows the last space
  // of the line.
  ASSERT_NE(lost, log.end());
  EXPECT_GT(std::stoi(lost->substr(lost->rfind(' ') + 1)), 10);
}

// One way for Open to fail: the environment to set up and the log it must leave. The expected
// lines are compared as a whole, so an extra line fails the case as well.
struct OpenFailure {
  const char* name;
  const char* bridge;  // VELMORA_D2XX
  const char* devices;
  const char* fault;
  Lines expected;  // the log after "Found ..." lines and serial numbers
};

TEST_F(RecorderDriver, OpenFailuresAreLoggedAndReturnNull) {
  // The first two cases fail before a device is opened and leave one line. The others fail once it
  // is open, so Open runs the full close path, with its stop error, "close success" and "Opened 0
  // device(s)".
  const OpenFailure cases[] = {
      {"no device", "sim", "none", "", {"Device 0 open error: no USB devices found"}},
      {"unknown bridge",
       "other",
       "ecg",
       "",
       {"Device 0 open error: FT_CreateDeviceInfoList failed"}},
      {"silent device",
       "sim",
       "ecg",
       "mute",
       {"Device 0 QueryDevice error: invalid DEVINFO data size",
        "Device 0 open error: QueryDevice failed", "Device 0 stop error: device is not running",
        "Device 0 close success", "Opened 0 device(s)"}},
      {"description one byte short",
       "sim",
       "ecg",
       "shortdesc",
       {"Device 0 QueryDevice error: invalid DEVINFO data size",
        "Device 0 open error: QueryDevice failed", "Device 0 stop error: device is not running",
        "Device 0 close success", "Opened 0 device(s)"}},
      {"other device type",
       "sim",
       "ecg",
       "wrongtype",
       {"Device 0: Name ECGREC1, Version 1.05, Date 12-03-2012",
        "Device 0 open error: unsupported device type",
        "Device 0 stop error: device is not running", "Device 0 close success",
        "Opened 0 device(s)"}},
      {"failing writes",
       "sim",
       "ecg",
       "nowrite",
       {"Device 0 QueryDevice error: FT_Write returned: Input/output error",
        "Device 0 open error: QueryDevice failed", "Device 0 stop error: device is not running",
        "Device 0 close success", "Opened 0 device(s)"}},
      {"pulse sensor at the recorder's driver",
       "sim",
       "pulse",
       "",
       {"Device 0 QueryDevice error: invalid DEVINFO data size",
        "Device 0 open error: QueryDevice failed", "Device 0 stop error: device is not running",
        "Device 0 close success", "Opened 0 device(s)"}},
  };
  // Each case loads the library afresh and unloads it before reading the log. The exact comparison
  // relies on the log starting anew with each load, without the lines of the case before.
  for (const OpenFailure& c : cases) {
    setenv("VELMORA_D2XX", c.bridge, 1);
    setenv("VELMORA_D2XX_SIM_DEVICES", c.devices, 1);
    setenv("VELMORA_D2XX_SIM_FAULT", c.fault, 1);
    {
      DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
      EXPECT_EQ(driver.Open(nullptr), nullptr) << c.name;
    }
    Lines log = LogLines(kRecorderLog);
    // Device counts and serial numbers depend on the simulated devices, so they are dropped to
    // keep the table to the lines about the failure.
    std::erase_if(log, [](const std::string& line) {
      return line.starts_with("Found ") || line.find("serial number") != std::string::npos;
    });
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

// A refused channel mask makes Start return 0. A failing stream start does not: Start returns 1
// and the error turns up in the data thread.
TEST_F(RecorderDriver, StartFailures) {
  struct Case {
    const char* fault;
    int32_t result;
    const char* line;
  };
  const Case cases[] = {
      {"nomask", 0, "Device 0 start error: setting channel mask failed"},
      {"nomaskreply", 0, "Device 0 start error: no reply from device"},
      // The stream start fails inside the data thread, which then ends.
      {"nostart", 1, "Device 0 thread function error: FT_Write returned: Failed to write device"},
  };
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  for (const Case& c : cases) {
    setenv("VELMORA_D2XX_SIM_FAULT", c.fault, 1);
    // Declared inside the loop, so the library is unloaded at the end of each pass and the next
    // fault is met by a fresh load.
    DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
    void* device = driver.Open(nullptr);
    ASSERT_NE(device, nullptr) << c.fault;
    EXPECT_EQ(driver.Start(device, VELMORA_RECORDER_CHANNELS), c.result) << c.fault;
    // The line may be written by the data thread after Start has returned, so the log is polled
    // for up to 3 seconds. This must precede Stop, which is expected to find the thread already
    // finished.
    EXPECT_TRUE(WaitForLine(kRecorderLog, c.line)) << c.fault;
    EXPECT_EQ(driver.Stop(device), 0) << c.fault << ": not running";
    EXPECT_EQ(driver.Read(device), nullptr);
    EXPECT_EQ(driver.Close(device), 1);
  }
}

TEST_F(RecorderDriver, InvalidHandlesAreRefusedWithTheirOwnLines) {
  DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
  // The address of a local variable is a readable pointer that Open never returned. The driver
  // must refuse it by looking it up, and treat null the same way.
  int bogus = 0;
  EXPECT_EQ(driver.Close(&bogus), 0);
  EXPECT_EQ(driver.Stop(&bogus), 0);
  EXPECT_EQ(driver.Start(&bogus, VELMORA_RECORDER_CHANNELS), 0);
  EXPECT_EQ(driver.QueryDevice(&bogus), nullptr);
  EXPECT_EQ(driver.QueryChannel(&bogus, 0), nullptr);
  EXPECT_EQ(driver.Read(&bogus), nullptr);
  EXPECT_EQ(driver.Close(nullptr), 0);
  // Lines follow the order of the calls above, and the whole log is compared while the library is
  // still loaded, so each line must reach the file without waiting for the unload.
  EXPECT_EQ(LogLines(kRecorderLog), (Lines{"Device ? close error: invalid device handle",
                                           "Device ? close error: invalid device handle",
                                           "Device ? start error: invalid device handle",
                                           "Device ? QueryDevice error: invalid device handle",
                                           "Device ? QueryChannel error: invalid device handle",
                                           "Device ? read error: invalid device handle",
                                           "Device ? close error: invalid device handle"}));
}

TEST_F(RecorderDriver, DeviceTableHoldsEightAndMovesLaterDevicesDown) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg:9", 1);
  DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
  void* first = driver.Open("SIMECG01");
  ASSERT_NE(first, nullptr);
  // A device that is already open cannot be opened again. The line names device 1, the next free
  // slot, not slot 0 where the open one sits.
  EXPECT_EQ(driver.Open("SIMECG01"), nullptr);
  EXPECT_TRUE(WaitForLine(kRecorderLog, "Device 1 open error: device is already opened"));
  std::vector<void*> devices = {first};
  // With the first device this fills slots 0 to 7. The ninth open is then refused and logged under
  // index 8.
  for (int i = 2; i <= 8; ++i) {
    devices.push_back(driver.Open(("SIMECG0" + std::to_string(i)).c_str()));
    ASSERT_NE(devices.back(), nullptr) << i;
  }
  EXPECT_EQ(driver.Open("SIMECG09"), nullptr);
  EXPECT_TRUE(WaitForLine(kRecorderLog,
                          "Device 8 open error: number of devices exceeds MAXDEVS parameter"));
  EXPECT_EQ(driver.Close(devices[0]), 1);
  EXPECT_TRUE(WaitForLine(kRecorderLog, "Opened 7 device(s)"));
  // The former device 1 is device 0 now.
  EXPECT_EQ(driver.Start(devices[2], 1 << 5), 0);  // 1 << 5 is masked to nothing and refused
  EXPECT_TRUE(WaitForLine(kRecorderLog, "Device 1 start error: setting channel mask failed"));
  // Seven devices are open at this point, so there is one free slot to take.
  void* last = driver.Open(nullptr);
  EXPECT_NE(last, nullptr) << "SIMECG01 and SIMECG09 are free again";
}

// Unloading has to stop the data thread and close the device, since a thread still running in an
// unmapped library would crash the process. The log must show the stop, the close and a count of
// 0, with the last two at its very end.
TEST_F(RecorderDriver, UnloadingClosesWhatTheClientLeftRunning) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  {
    DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
    void* device = driver.Open(nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(driver.Start(device, VELMORA_RECORDER_CHANNELS), 1);
  }  // unloaded with the data thread running
  const Lines log = LogLines(kRecorderLog);
  ASSERT_GE(log.size(), 6u);
  EXPECT_TRUE(Contains(log, "Device 0 Stop success"));
  EXPECT_EQ(log.back(), "Opened 0 device(s)");
  EXPECT_EQ(log[log.size() - 2], "Device 0 close success");
}

TEST_F(RecorderDriver, LibraryUnderAnotherFileNameRefusesToWork) {
  std::filesystem::copy_file(ProgramFile("ecgrec_v2.so"), folder_ / "ecgrec_v3.so");
  std::filesystem::copy_file(ProgramFile("ecgrec_v2.so"), folder_ / "ECGREC_V2.so");
  {
    // Loading and binding still succeed under the wrong name; the refusal shows in Open returning
    // null and in no log file being created.
    DriverLibrary renamed(folder_ / "ecgrec_v3.so");
    EXPECT_EQ(renamed.Open(nullptr), nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "ecgrec_v3_0.log"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kRecorderLog));
  {
    DriverLibrary upper(folder_ / "ECGREC_V2.so");  // names compare without regard to case
    // With no devices Open fails here too, but it leaves the bridge's error line, which proves
    // that this copy did its work. The log keeps the spelling of the file name.
    setenv("VELMORA_D2XX_SIM_DEVICES", "none", 1);
    EXPECT_EQ(upper.Open(nullptr), nullptr);
  }
  EXPECT_EQ(LogLines("ECGREC_V2_0.log"), Lines{"Device 0 open error: no USB devices found"});
}

// Assumes that no FTDI device is attached. Either error is accepted, because it depends on the
// host whether the device list comes back empty or cannot be made at all.
TEST_F(RecorderDriver, RealBridgeBackEndAnswersWithoutHardware) {
  setenv("VELMORA_D2XX", "ftdi", 1);
  {
    DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
    EXPECT_EQ(driver.Open(nullptr), nullptr);
  }
  const Lines log = LogLines(kRecorderLog);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0] == "Device 0 open error: no USB devices found" ||
              log[0] == "Device 0 open error: FT_CreateDeviceInfoList failed")
      << log[0];
}

using PulseDriver = SimulatedBridgeTest;

// No device list is set, so the simulator offers its default pair: a recorder first and a pulse
// sensor second. Open with null has to get past the recorder to reach the sensor.
TEST_F(PulseDriver, OpensThePulseSensorBesideARecorderAndOverflowsItsRing) {
  std::vector<uint16_t> values;
  {
    DriverLibrary driver(ProgramFile("pulsor.so"));
    void* device = driver.Open(nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(driver.Start(device, VELMORA_PULSE_CHANNELS), 1);
    // Nobody reads for 2.5 s: ten samples arrive for a ring that holds six.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    std::vector<uint32_t> cycles;
    while (void* frame = driver.Read(device)) {
      uint16_t value;
      std::memcpy(&value, frame, sizeof value);
      values.push_back(value);
      cycles.push_back(U32At(frame, offsetof(TPulseFrame, Cycles)));
      EXPECT_EQ(U32At(frame, offsetof(TPulseFrame, Values[2])), 0xFFFFFFFFu);
    }
    // The six kept frames follow each other; on a slow machine the data thread may add
    // one more while they are being read.
    ASSERT_GE(cycles.size(), 6u);
    // A full ring keeps its oldest frames and drops new ones: of samples 0 to 9, frames 0 to 5
    // stay and 6 to 9 are lost. The loop stops at six because a late seventh frame may follow a
    // gap.
    EXPECT_EQ(cycles[0], 0u);
    for (size_t i = 1; i < 6; ++i) {
      EXPECT_EQ(cycles[i], cycles[i - 1] + 1) << i;
    }
    EXPECT_EQ(driver.Stop(device), 1);
    EXPECT_EQ(driver.Close(device), 1);
  }
  EXPECT_TRUE(values.size() == 6u || values.size() == 7u) << values.size();
  for (uint16_t v : values) {
    EXPECT_TRUE(v == 0 || (v > 700 && v < 1000)) << v;
  }
  Lines log = LogLines(kPulseLog);
  // The recorder is tried, fails and is closed before the sensor is opened. Serial number lines
  // use the position in the device list, so the sensor is device 1 there, but device 0 once it
  // takes the first table slot.
  const Lines opening = {
      "Found 2 FTDI USB device(s)",
      "Device 0 serial number: SIMECG01",
      "Found 2 FTDI USB device(s)",
      "Device 0 QueryDevice error: invalid DEVINFO data size",  // a recorder at 9600 baud
      "Device 0 open error: QueryDevice failed",
      "Device 0 stop error: device is not running",
      "Device 0 close success",
      "Opened 0 device(s)",
      "Device 1 serial number: SIMPLS01",
      "Found 2 FTDI USB device(s)",
      "Device 0: Name PULSOR, Version 1.02, Date 15-09-2011",
      "Device 0 open success",
      "Opened 1 device(s)",
      "Device 0 entering data thread",
      "Device 0 Start success",
      "Device 0 exiting data thread",
      "- frames lost due to synchronization problems: 0",
  };
  ASSERT_GE(log.size(), opening.size() + 6);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 17), opening);
  EXPECT_TRUE(log[17].starts_with("- frames lost due to buffer overflow: ")) << log[17];
  // About four frames are lost (10 - 6); asking for two allows for timing.
  EXPECT_GE(std::stoi(log[17].substr(log[17].rfind(' ') + 1)), 2);
  EXPECT_EQ(log[18], "Device 0 Stop success") << "no maximum-bytes line";
  // The draining loop ends with one call that returns null, so n frames take n + 1 calls: 6 / 7
  // rounds to 86% and 7 / 8 to 88%.
  EXPECT_EQ(log[19], values.size() == 6u ? "- read 6 data frames in 7 calls (efficiency 86%)"
                                         : "- read 7 data frames in 8 calls (efficiency 88%)");
}

// Here the failed write ends Open before QueryDevice is reached, so unlike the recorder's "failing
// writes" case there are no QueryDevice, stop or close lines.
TEST_F(PulseDriver, FailedStreamStopAtOpenIsLogged) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "pulse", 1);
  setenv("VELMORA_D2XX_SIM_FAULT", "nowrite", 1);
  {
    DriverLibrary driver(ProgramFile("pulsor.so"));
    EXPECT_EQ(driver.Open(nullptr), nullptr);
  }
  EXPECT_EQ(LogLines(kPulseLog),
            (Lines{"Found 1 FTDI USB device(s)", "Device 0 serial number: SIMPLS01",
                   "Found 1 FTDI USB device(s)",
                   "Device 0 open error: FT_Write returned: Input/output error"}));
}

}  // namespace
}  // namespace velmora::testing
