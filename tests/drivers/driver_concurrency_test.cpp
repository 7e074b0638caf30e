// The driver core when a client calls it from several threads at once: a
// handle stays valid for a call in flight while another thread closes it, two
// opens at once take two table slots, and the bridge back ends are created
// once however many threads use them first.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "drivers/d2xx/bridge.h"
#include "tests/drivers/driver_library.h"

namespace velmora::testing {
namespace {

using ConcurrentDriver = SimulatedBridgeTest;
using Lines = std::vector<std::string>;

// The pulse sensor's QueryDevice pauses 200 ms between command and reply; a
// Close from another thread in that pause waits for it instead of freeing the
// device (and its bridge) under it.
TEST_F(ConcurrentDriver, CloseWaitsForACallInFlightOnTheSameHandle) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "pulse", 1);
  DriverLibrary driver(ProgramFile("pulsor.so"));
  void* device = driver.Open(nullptr);
  ASSERT_NE(device, nullptr);
  void* described = nullptr;
  std::thread query([&] { described = driver.QueryDevice(device); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the reply pause
  EXPECT_EQ(driver.Close(device), 1);
  query.join();
  EXPECT_EQ(described, device) << "the query finished on a live device";
  EXPECT_EQ(driver.QueryDevice(device), nullptr) << "closed now";
  EXPECT_TRUE(WaitForLine("pulsor_0.log", "Device 0 close success"));
}

// A reader polling a running recorder while another thread closes it sees
// frames, then null, and never a freed ring.
TEST_F(ConcurrentDriver, ReadingWhileAnotherThreadCloses) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "ecg", 1);
  setenv("VELMORA_D2XX_SIM_SPEED", "4", 1);
  DriverLibrary driver(ProgramFile("ecgrec_v2.so"));
  void* device = driver.Open(nullptr);
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(driver.Start(device, VELMORA_RECORDER_CHANNELS), 1);
  std::atomic<bool> closed{false};
  int frames = 0;
  std::thread reader([&] {
    while (!closed.load()) {
      if (driver.Read(device) != nullptr) {
        ++frames;
      }
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(driver.Close(device), 1);
  closed.store(true);
  reader.join();
  EXPECT_GT(frames, 0);
  EXPECT_EQ(driver.Read(device), nullptr);
}

// Two threads opening two devices at the same moment get two slots of the
// device table, not the same one. The pulse sensor's open pauses 100 ms before
// it counts the device, which gives the second opener time to look.
TEST_F(ConcurrentDriver, TwoOpensAtOnceTakeTwoSlots) {
  setenv("VELMORA_D2XX_SIM_DEVICES", "pulse:2", 1);
  DriverLibrary driver(ProgramFile("pulsor.so"));
  for (int round = 0; round < 3; ++round) {
    std::latch start(2);  // both go at once
    void* opened[2] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        opened[i] = driver.Open(i == 0 ? "SIMPLS01" : "SIMPLS02");
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    ASSERT_NE(opened[0], nullptr) << round;
    ASSERT_NE(opened[1], nullptr) << round;
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(driver.Close(opened[0]), 1) << round;
    ASSERT_EQ(driver.Close(opened[1]), 1) << "the second device is in the table too, " << round;
  }
  const Lines log = LogLines("pulsor_0.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Opened 2 device(s)"), 3);
  EXPECT_EQ(log.back(), "Opened 0 device(s)");
}

// Both back ends' buses are made on first use; threads that get there at once
// share one.
TEST(BridgeBus, FirstUseFromTwoThreadsMakesOneBus) {
  struct Case {
    const char* name;
    d2xx::BridgeBus* (*get)();
    void (*free)();
  };
  for (const Case& c : {Case{"simulated", d2xx::SimulatedBus, d2xx::FreeSimulatedBus},
                        Case{"ftdi", d2xx::FtdiBus, d2xx::FreeFtdiBus}}) {
    int different = 0;
    for (int round = 0; round < 200; ++round) {
      c.free();
      // Both spin until the other is there too: a sleeping wait would let one
      // thread finish long before the other wakes.
      std::atomic<int> waiting{2};
      const auto go = [&] {
        --waiting;
        while (waiting.load() > 0) {
        }
        return c.get();
      };
      d2xx::BridgeBus* seen[2] = {};
      std::thread other([&] { seen[1] = go(); });
      seen[0] = go();
      other.join();
      different += seen[0] != seen[1];
    }
    c.free();
    EXPECT_EQ(different, 0) << c.name;
  }
}

}  // namespace
}  // namespace velmora::testing
