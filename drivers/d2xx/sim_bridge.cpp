// The simulated bus: which devices are attached comes from
// VELMORA_D2XX_SIM_DEVICES ("ecg,pulse" when unset; "none"; "ecg:3" attaches
// three recorders SIMECG01..SIMECG03). Devices live as long as the process,
// like hardware on the bus, and keep their state between opens.
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "drivers/d2xx/bridge.h"
#include "drivers/d2xx/sim_device.h"

namespace velmora::d2xx {
namespace {

using sim::SimDevice;

// Forwards the calls of one open handle to a shared device, and checks here the settings that the
// device is not told about.
class SimPort final : public BridgePort {
 public:
  explicit SimPort(std::shared_ptr<SimDevice> device) : device_(std::move(device)) {}
  // Ends the attachment made in Open; the device itself stays in the map of its bus.
  ~SimPort() override { device_->Detach(); }

  FT_STATUS SetBaudRate(ULONG baud_rate) override { return device_->SetBaudRate(baud_rate); }
  FT_STATUS SetDataCharacteristics(UCHAR word_length, UCHAR stop_bits, UCHAR parity) override {
    const bool valid =
        (word_length == 7 || word_length == 8) && (stop_bits == 0 || stop_bits == 2) && parity <= 4;
    return valid ? FT_OK : FT_INVALID_PARAMETER;
  }
  // Only the read time-out reaches the device; the write time-out is ignored.
  FT_STATUS SetTimeouts(ULONG read_ms, ULONG) override { return device_->SetTimeouts(read_ms); }
  FT_STATUS SetLatencyTimer(UCHAR latency_ms) override {
    return latency_ms >= 1 ? FT_OK : FT_INVALID_PARAMETER;
  }
  FT_STATUS Purge(ULONG mask) override { return device_->Purge(mask); }
  FT_STATUS GetQueueStatus(DWORD* bytes_waiting) override {
    return device_->QueueStatus(bytes_waiting);
  }
  FT_STATUS Read(uint8_t* buffer, DWORD size, DWORD* bytes_read) override {
    return device_->Read(buffer, size, bytes_read);
  }
  FT_STATUS Write(const uint8_t* buffer, DWORD size, DWORD* bytes_written) override {
    return device_->Write(buffer, size, bytes_written);
  }

 private:
  std::shared_ptr<SimDevice> device_;
};

class SimulatedBridgeBus final : public BridgeBus {
 public:
  FT_STATUS Enumerate(std::vector<std::string>* serials) override {
    // Attached may add to devices_, so listing needs the lock as much as opening does.
    std::lock_guard lock(mutex_);
    for (const auto& device : Attached()) {
      serials->push_back(device->serial());
    }
    return FT_OK;
  }

  FT_STATUS Open(const std::string& serial, std::unique_ptr<BridgePort>* port) override {
    std::lock_guard lock(mutex_);
    for (const auto& device : Attached()) {
      if (device->serial() == serial) {
        // Settings are fetched at each open and handed to the existing device, which returns false
        // to refuse a second attachment.
        if (!device->Attach(sim::SimSettingsFromEnvironment())) {
          return FT_DEVICE_NOT_OPENED;  // already open through another handle
        }
        *port = std::make_unique<SimPort>(device);
        return FT_OK;
      }
    }
    return FT_DEVICE_NOT_FOUND;
  }

 private:
  // Builds the current list from the environment; the caller holds mutex_. A device is created the
  // first time its serial is listed and stays in devices_ when a later list omits it, so it comes
  // back as the same object.
  std::vector<std::shared_ptr<SimDevice>> Attached() {
    const char* spec = std::getenv("VELMORA_D2XX_SIM_DEVICES");
    std::stringstream list(spec != nullptr ? spec : "ecg,pulse");
    std::vector<std::shared_ptr<SimDevice>> attached;
    std::string item;
    while (std::getline(list, item, ',')) {
      const size_t colon = item.find(':');
      const std::string kind = item.substr(0, colon);
      // "ecg:3" gives 3 and a bare "ecg" gives 1. atoi returns 0 for text that is not a number, so
      // such an item attaches nothing.
      const int count = colon == std::string::npos ? 1 : std::atoi(item.c_str() + colon + 1);
      // The cap of 99 keeps the number at two digits, so a serial stays at 8 characters plus the
      // NUL.
      for (int i = 1; i <= count && i <= 99; ++i) {
        char serial[16];
        if (kind == "ecg") {
          std::snprintf(serial, sizeof serial, "SIMECG%02d", i);
        } else if (kind == "pulse") {
          std::snprintf(serial, sizeof serial, "SIMPLS%02d", i);
        } else {
          // An unknown kind skips its item, which is also how "none" yields an empty list.
          break;
        }
        // Indexing the map inserts a null pointer for a serial seen for the first time; the check
        // below then fills it in.
        auto& device = devices_[serial];
        if (!device) {
          if (kind == "ecg") {
            device = std::make_shared<sim::SimRecorder>(serial);
          } else {
            device = std::make_shared<sim::SimPulseSensor>(serial);
          }
        }
        attached.push_back(device);
      }
    }
    return attached;
  }

  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<SimDevice>> devices_;
};

}  // namespace

namespace {
// Made on first use by whichever thread gets there first; freed when the
// driver unloads. The lock is constant-initialised, so it is ready for the
// first call from any thread.
std::mutex simulated_bus_mutex;
BridgeBus* simulated_bus = nullptr;
}  // namespace

BridgeBus* SimulatedBus() {
  std::lock_guard lock(simulated_bus_mutex);
  if (simulated_bus == nullptr) {
    simulated_bus = new SimulatedBridgeBus;
  }
  return simulated_bus;
}

// A port still open keeps its device alive through its own reference. The null pointer lets a
// later SimulatedBus build a new bus, whose map starts empty.
void FreeSimulatedBus() {
  std::lock_guard lock(simulated_bus_mutex);
  delete simulated_bus;
  simulated_bus = nullptr;
}

}  // namespace velmora::d2xx
