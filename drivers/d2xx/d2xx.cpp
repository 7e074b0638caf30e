/*
 * Implements the FT_* calls as a layer over whichever bus the environment selects. Listing and
 * opening ask the bus; an opened port is wrapped in an OpenBridge, whose address becomes the
 * handle and is entered in a locked set. Calls that work on an open port go through OnPort, which
 * looks the handle up, holds the port for the length of the call and turns exceptions into a
 * status code. FT_Close takes one handle out of the set, and ShutDown empties it before freeing
 * the buses.
 */
#include "drivers/d2xx/d2xx.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "drivers/d2xx/bridge.h"

namespace velmora::d2xx {
namespace {

// An FT_HANDLE points at one of these; only handles in the live set are used,
// so a stale or made-up handle gives FT_INVALID_HANDLE instead of a crash.
struct OpenBridge {
  std::shared_ptr<BridgePort> port;
};

// The open bridges: the set is made on first use and freed by ShutDown. Its
// lock is constant-initialised, so whichever thread comes first finds it ready.
std::mutex handles_mutex;
std::set<OpenBridge*>* handles = nullptr;

// The caller holds handles_mutex.
std::set<OpenBridge*>& LiveHandles() {
  if (handles == nullptr) {
    handles = new std::set<OpenBridge*>;
  }
  return *handles;
}

// A shared reference keeps the port alive should another thread close it meanwhile.
std::shared_ptr<BridgePort> PortOf(FT_HANDLE handle) {
  // The set is searched by address before anything is dereferenced. The lock covers only the
  // lookup and the copy of the reference, so a read that blocks on one port does not hold up calls
  // on the others.
  std::lock_guard lock(handles_mutex);
  std::set<OpenBridge*>& live = LiveHandles();
  auto it = live.find(static_cast<OpenBridge*>(handle));
  return it == live.end() ? nullptr : (*it)->port;
}

template <typename Call>
FT_STATUS OnPort(FT_HANDLE handle, Call call) {
  std::shared_ptr<BridgePort> port = PortOf(handle);
  if (port == nullptr) {
    return FT_INVALID_HANDLE;
  }
  try {
    return call(*port);
  } catch (...) {
    return FT_OTHER_ERROR;
  }
}

}  // namespace

BridgeBus* SelectedBus() {
  // Read again on each call, so a change affects later listings and opens, while handles already
  // open keep their port.
  const char* choice = std::getenv("VELMORA_D2XX");
  if (choice == nullptr || *choice == '\0' || std::strcmp(choice, "ftdi") == 0) {
    return FtdiBus();
  }
  if (std::strcmp(choice, "sim") == 0) {
    return SimulatedBus();
  }
  return nullptr;
}

void ShutDown() {
  {
    // Bridges go before the buses that opened them. Setting the pointer to null lets LiveHandles
    // build a new set if another call follows.
    std::lock_guard lock(handles_mutex);
    if (handles != nullptr) {
      for (OpenBridge* bridge : *handles) {
        delete bridge;
      }
      delete handles;
      handles = nullptr;
    }
  }
  FreeSimulatedBus();
  FreeFtdiBus();
}

}  // namespace velmora::d2xx

using namespace velmora::d2xx;

FT_STATUS FT_CreateDeviceInfoList(DWORD* count) {
  if (count == nullptr) {
    return FT_INVALID_PARAMETER;
  }
  BridgeBus* bus = SelectedBus();
  if (bus == nullptr) {
    return FT_NOT_SUPPORTED;
  }
  try {
    std::vector<std::string> serials;
    // The count is stored only on success, so a failed enumeration leaves the caller's value as it
    // was.
    FT_STATUS status = bus->Enumerate(&serials);
    if (status == FT_OK) {
      *count = static_cast<DWORD>(serials.size());
    }
    return status;
  } catch (...) {
    return FT_OTHER_ERROR;
  }
}

FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags) {
  if (flags != (FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER) || arg2 == nullptr) {
    return FT_NOT_SUPPORTED;
  }
  BridgeBus* bus = SelectedBus();
  if (bus == nullptr) {
    return FT_NOT_SUPPORTED;
  }
  try {
    std::vector<std::string> serials;
    FT_STATUS status = bus->Enumerate(&serials);
    if (status != FT_OK) {
      return status;
    }
    // The list is fetched anew here, so an index holds only while the attached bridges stay the
    // same. With two serials, 0 and 1 are valid and 2 gives FT_DEVICE_NOT_FOUND.
    auto index = reinterpret_cast<uintptr_t>(arg1);
    if (index >= serials.size()) {
      return FT_DEVICE_NOT_FOUND;
    }
    char* out = static_cast<char*>(arg2);
    // strncpy adds no terminator when the source fills all 15 bytes, hence the explicit NUL in the
    // last one.
    std::strncpy(out, serials[index].c_str(), kSerialBufferSize - 1);
    out[kSerialBufferSize - 1] = '\0';
    return FT_OK;
  } catch (...) {
    return FT_OTHER_ERROR;
  }
}

FT_STATUS FT_OpenEx(void* arg, DWORD flags, FT_HANDLE* handle) {
  if (handle == nullptr || arg == nullptr) {
    return FT_INVALID_PARAMETER;
  }
  *handle = nullptr;
  if (flags != FT_OPEN_BY_SERIAL_NUMBER) {
    return FT_NOT_SUPPORTED;
  }
  BridgeBus* bus = SelectedBus();
  if (bus == nullptr) {
    return FT_NOT_SUPPORTED;
  }
  try {
    auto bridge = std::make_unique<OpenBridge>();
    std::unique_ptr<BridgePort> port;
    FT_STATUS status = bus->Open(static_cast<const char*>(arg), &port);
    if (status != FT_OK) {
      return status;
    }
    bridge->port = std::move(port);
    std::lock_guard lock(handles_mutex);
    std::set<OpenBridge*>& live = LiveHandles();
    // The set takes the pointer while the unique_ptr still owns it: if insert throws, the bridge
    // is freed and its port with it. Ownership is given up only once FT_Close and ShutDown can
    // find the bridge.
    live.insert(bridge.get());
    OpenBridge* raw = bridge.release();
    *handle = raw;
    return FT_OK;
  } catch (const std::bad_alloc&) {
    return FT_INSUFFICIENT_RESOURCES;
  } catch (...) {
    return FT_OTHER_ERROR;
  }
}

FT_STATUS FT_Close(FT_HANDLE handle) {
  // Declared outside the locked block so that the bridge is destroyed after the lock is dropped.
  // If another thread is still inside a call on this port, its reference postpones the closing
  // until that call ends.
  std::unique_ptr<OpenBridge> bridge;
  {
    std::lock_guard lock(handles_mutex);
    std::set<OpenBridge*>& live = LiveHandles();
    auto it = live.find(static_cast<OpenBridge*>(handle));
    if (it == live.end()) {
      return FT_INVALID_HANDLE;
    }
    bridge.reset(*it);
    live.erase(it);
  }
  return FT_OK;  // the port closes as it is destroyed
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, ULONG baud_rate) {
  return OnPort(handle, [&](BridgePort& port) { return port.SetBaudRate(baud_rate); });
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, UCHAR word_length, UCHAR stop_bits,
                                    UCHAR parity) {
  return OnPort(handle, [&](BridgePort& port) {
    return port.SetDataCharacteristics(word_length, stop_bits, parity);
  });
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, ULONG read_timeout_ms, ULONG write_timeout_ms) {
  return OnPort(handle, [&](BridgePort& port) {
    return port.SetTimeouts(read_timeout_ms, write_timeout_ms);
  });
}

FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, UCHAR latency_ms) {
  return OnPort(handle, [&](BridgePort& port) { return port.SetLatencyTimer(latency_ms); });
}

FT_STATUS FT_Purge(FT_HANDLE handle, ULONG mask) {
  return OnPort(handle, [&](BridgePort& port) { return port.Purge(mask); });
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* bytes_waiting) {
  if (bytes_waiting == nullptr) {
    return FT_INVALID_PARAMETER;
  }
  return OnPort(handle, [&](BridgePort& port) { return port.GetQueueStatus(bytes_waiting); });
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD size, DWORD* bytes_read) {
  // A null buffer is accepted only with size 0. The count is zeroed before the handle is looked
  // up, so FT_INVALID_HANDLE also reports 0 bytes.
  if (bytes_read == nullptr || (buffer == nullptr && size > 0)) {
    return FT_INVALID_PARAMETER;
  }
  *bytes_read = 0;
  return OnPort(handle, [&](BridgePort& port) {
    return port.Read(static_cast<uint8_t*>(buffer), size, bytes_read);
  });
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, DWORD size, DWORD* bytes_written) {
  if (bytes_written == nullptr || (buffer == nullptr && size > 0)) {
    return FT_INVALID_PARAMETER;
  }
  *bytes_written = 0;
  return OnPort(handle, [&](BridgePort& port) {
    return port.Write(static_cast<const uint8_t*>(buffer), size, bytes_written);
  });
}
