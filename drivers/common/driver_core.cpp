#include "drivers/common/driver_core.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "drivers/common/description.h"
#include "drivers/common/driver_log.h"
#include "platform/sharedmem/named_mutex.h"

namespace velmora::driver {
namespace {

using std::chrono::milliseconds;

constexpr int kOpenMutexTimeoutMs = 3000;
constexpr DWORD kReplyBytes = 80;
constexpr DWORD kStreamReadBytes = 256;
constexpr uint8_t kCmdDescribe = 0x90, kCmdChannel = 0xA2, kCmdMask = 0xB2;
constexpr uint8_t kCmdStartStream = 0xC0, kCmdStopStream = 0xD0;

// An auto-reset event: a wait that sees it signalled clears it.
class StopEvent {
 public:
  bool Wait(milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!signalled_ && !changed_.wait_for(lock, timeout, [this] { return signalled_; })) {
      return false;
    }
    signalled_ = false;
    return true;
  }
  void Signal() {
    std::lock_guard lock(mutex_);
    signalled_ = true;
    changed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

// Device control block; its address is the handle the exports take.
struct DEVCB {
  uint8_t DEVINFO[kDescriptionSize] = {};
  uint8_t CHANINFO[VELMORA_DRIVER_CHANNELS][kDescriptionSize] = {};
  FT_HANDLE d2xx = nullptr;
  char serial[kSerialBufferSize] = {};
  // Non-null exactly while the data thread runs; the thread creates and
  // destroys it. The lock covers Stop signalling it while the thread ends.
  StopEvent* stop_event = nullptr;
  std::mutex stop_event_mutex;
  std::thread thread;
  std::atomic<bool> thread_ready{false};  // created its event, or ended
  std::atomic<bool> thread_ended{true};
  FrameRing ring;
  uint32_t channel_mask = 0;
  uint32_t read_calls = 0;
  uint32_t frames_returned = 0;
  // One export call at a time per device: a Close waits for a call in flight
  // and marks the device closed for those that were waiting behind it.
  std::mutex call_mutex;
  bool closed = false;
};

struct Client {
  pid_t process = 0;
  char log_file[256] = {};
};

// Library-wide state, as a driver for a process keeps it.
const DriverProfile* profile = nullptr;
bool loaded = false;
std::mutex table_mutex;  // the data threads look their device up beside the client
// The table's reference keeps a device alive; a call in flight holds its own.
std::shared_ptr<DEVCB> devices[kMaxDevices];
int device_count = 0;
Client clients[kMaxClients];
int client_count = 0;
// Made by the load-time constructor below, before any dynamic initialisation of this
// library has run (a pointer is constant-initialised), and deleted by the unload, so that
// nothing of it outlives the library's code.
NamedMutex* open_mutex = nullptr;

int IndexOfLocked(const void* handle) {
  for (int i = 0; i < device_count; ++i) {
    if (devices[i].get() == handle) {
      return i;
    }
  }
  return -1;
}

int IndexOf(const void* handle) {
  std::lock_guard lock(table_mutex);
  return IndexOfLocked(handle);
}

int DeviceCount() {
  std::lock_guard lock(table_mutex);
  return device_count;
}

bool IsRunning(DEVCB* cb) {
  std::lock_guard lock(cb->stop_event_mutex);
  return cb->stop_event != nullptr;
}

// A device held for one export call: a reference keeps it alive and its call
// lock keeps every other call on it (a Close above all) out until this one ends.
struct Held {
  std::shared_ptr<DEVCB> device;
  std::unique_lock<std::mutex> call;
  int index = -1;
  DEVCB* operator->() const { return device.get(); }
  DEVCB* get() const { return device.get(); }
  explicit operator bool() const { return device != nullptr; }
};

// Holds the device of a handle in the table, or logs `invalid_line` for a
// handle that is not there (or was closed while this call waited for it).
Held Hold(void* handle, const char* invalid_line) {
  std::shared_ptr<DEVCB> device;
  {
    std::lock_guard lock(table_mutex);
    const int index = IndexOfLocked(handle);
    if (index >= 0) {
      device = devices[index];
    }
  }
  if (device != nullptr) {
    std::unique_lock call(device->call_mutex);
    if (!device->closed) {
      const int index = IndexOf(device.get());  // a Close of another may have moved it down
      return Held{std::move(device), std::move(call), index};
    }
  }
  LogText(invalid_line);
  return Held{};
}

// Queries work only while stopped.
bool Busy(DEVCB* cb, int index, const char* busy_line) {
  if (IsRunning(cb)) {
    Log(busy_line, index);
    return true;
  }
  return false;
}

TDeviceInfo Info(const DEVCB* cb) {
  TDeviceInfo info;
  std::memcpy(&info, cb->DEVINFO, sizeof info);
  return info;
}

// The channel count of DEVINFO, bounded by the channel slots.
uint32_t ChannelCount(const DEVCB* cb) {
  return std::min<uint32_t>(Info(cb).ChannelCount, VELMORA_DRIVER_CHANNELS);
}

// The device type name: NUL-terminated text, or all of its field.
std::string TypeName(const DEVCB* cb) {
  const TDeviceInfo info = Info(cb);
  return std::string(info.TypeName, strnlen(info.TypeName, sizeof info.TypeName));
}

// Every command but the stream stop clears the bridge buffers first, so that
// a reply is never mixed with what was left over.
FT_STATUS SendCommand(DEVCB* cb, const uint8_t* bytes, DWORD count) {
  if (bytes[0] != kCmdStopStream) {
    FT_Purge(cb->d2xx, FT_PURGE_RX | FT_PURGE_TX);
  }
  DWORD written = 0;
  return FT_Write(cb->d2xx, bytes, count, &written);
}

void Pause(int ms) {
  if (ms > 0) {
    std::this_thread::sleep_for(milliseconds(ms));
  }
}

void JoinEndedThread(DEVCB* cb) {
  if (cb->thread.joinable() && cb->thread_ended.load()) {
    cb->thread.join();
  }
}

void DataThread(DEVCB* cb) {
  const auto log_index = [cb] { return IndexOf(cb); };
  const auto finish = [cb](uint8_t* buffer, StopEvent* event) {
    delete[] buffer;
    {
      std::lock_guard lock(cb->stop_event_mutex);
      cb->stop_event = nullptr;
    }
    delete event;
    cb->thread_ended.store(true);
    cb->thread_ready.store(true);
  };
  if (log_index() < 0) {
    LogText("Device ? thread function error: invalid device handle");
    finish(nullptr, nullptr);
    return;
  }
  Log("Device %d entering data thread\n", log_index());
  const DWORD buffer_size = profile->queue_driven ? kStreamReadBytes : 2 * ChannelCount(cb);
  auto* buffer = new (std::nothrow) uint8_t[std::max<DWORD>(buffer_size, 1)];
  if (buffer == nullptr) {
    Log("Device %d thread function error: memory allocation failed\n", log_index());
    finish(nullptr, nullptr);
    return;
  }
  auto* event = new (std::nothrow) StopEvent;
  if (event == nullptr) {
    Log("Device %d thread function error: CreateEvent failed\n", log_index());
    finish(buffer, nullptr);
    return;
  }
  {
    std::lock_guard lock(cb->stop_event_mutex);
    cb->stop_event = event;
  }
  cb->thread_ready.store(true);

  std::unique_ptr<StreamDecoder> decoder;
  try {
    decoder = profile->make_decoder(cb->ring);
    decoder->Reset(cb->channel_mask);
  } catch (...) {
    Log("Device %d thread function error: memory allocation failed\n", log_index());
    finish(buffer, event);
    return;
  }

  const uint8_t start = kCmdStartStream;
  FT_STATUS status = SendCommand(cb, &start, 1);
  if (status != FT_OK) {
    // Not running any more before it is said: a Stop after this line finds it stopped.
    const int index = log_index();
    finish(buffer, event);
    LogStatus("Device %d thread function error: FT_Write returned: ", index, status);
    return;
  }

  int max_bytes = 0;
  const milliseconds cycle(profile->queue_driven ? 10 : 100);
  while (!event->Wait(cycle)) {
    DWORD wanted = buffer_size;
    if (profile->queue_driven) {
      DWORD waiting = 0;
      status = FT_GetQueueStatus(cb->d2xx, &waiting);
      if (status != FT_OK) {
        LogStatus("Device %d thread function error: FT_Read returned: ", log_index(), status);
        continue;
      }
      wanted = std::min(waiting, kStreamReadBytes);
    }
    if (wanted == 0) {
      continue;
    }
    DWORD got = 0;
    status = FT_Read(cb->d2xx, buffer, wanted, &got);
    if (status != FT_OK) {
      LogStatus("Device %d thread function error: FT_Read returned: ", log_index(), status);
      continue;
    }
    max_bytes = std::max(max_bytes, static_cast<int>(got));
    decoder->Feed(buffer, got);
  }

  const uint8_t stop = kCmdStopStream;
  SendCommand(cb, &stop, 1);
  Log("Device %d exiting data thread\n", log_index());
  Log("- frames lost due to synchronization problems: %d\n", decoder->lost());
  Log("- frames lost due to buffer overflow: %d\n", decoder->overflow());
  if (profile->queue_driven) {
    Log("- maximum bytes returned by FT_Read: %d\n", max_bytes);
  }
  Pause(100);
  finish(buffer, event);
}

// Closes the bridge of a device and takes it out of the table; the memory goes
// with the last reference.
void Discard(DEVCB* cb) {
  if (cb->d2xx != nullptr) {
    FT_Close(cb->d2xx);
    cb->d2xx = nullptr;
  }
  cb->closed = true;
  std::lock_guard lock(table_mutex);
  const int index = IndexOfLocked(cb);
  if (index >= 0) {
    std::move(devices + index + 1, devices + device_count, devices + index);
    --device_count;
    devices[device_count] = nullptr;
  }
}

// Reads a description reply into `out`; the log lines name `what`.
bool ReadDescription(DEVCB* cb, int index, const uint8_t* command, DWORD length, uint8_t* out,
                     const char* write_error, const char* read_error, const char* size_error) {
  FT_STATUS status = SendCommand(cb, command, length);
  if (status != FT_OK) {
    LogStatus(write_error, index, status);
    return false;
  }
  Pause(profile->reply_delay_ms);
  uint8_t reply[kReplyBytes];
  DWORD got = 0;
  status = FT_Read(cb->d2xx, reply, kReplyBytes, &got);
  if (status != FT_OK) {
    LogStatus(read_error, index, status);
    if (profile->log_read_failed_line && command[0] == kCmdDescribe) {
      Log("Device %d QueryDevice error: FT_Read failed\n", index);
    }
    return false;
  }
  if (DecodeDescription(reply, got, out) != kDescriptionSize) {
    Log(size_error, index);
    return false;
  }
  return true;
}

// The open mutex is taken before the table is read: every opener of this
// process waits there, so the count it reads stays its slot until it adds the
// device (a Close meanwhile only moves devices down).
void* OpenBySerial(const char* serial) {
  if (open_mutex == nullptr || !Holds(open_mutex->Lock(milliseconds(kOpenMutexTimeoutMs)))) {
    Log("Device %d open error: mutex waiting timeout or failed\n", DeviceCount());
    return nullptr;
  }
  struct Release {
    ~Release() { open_mutex->Unlock(); }
  } release;

  const int count = DeviceCount();
  {
    std::lock_guard lock(table_mutex);
    for (int i = 0; i < device_count; ++i) {
      if (std::strncmp(devices[i]->serial, serial, kSerialBufferSize - 1) == 0) {
        Log("Device %d open error: device is already opened\n", count);
        return nullptr;
      }
    }
  }
  if (count >= kMaxDevices) {  // filled by another thread since OpenImpl looked
    Log("Device %d open error: number of devices exceeds MAXDEVS parameter\n", count);
    return nullptr;
  }

  std::shared_ptr<DEVCB> device;
  try {
    device = std::make_shared<DEVCB>();
  } catch (...) {
    Log("Device %d open error: DEVCB memory allocation failed\n", count);
    return nullptr;
  }
  DEVCB* cb = device.get();
  std::strncpy(cb->serial, serial, kSerialBufferSize - 1);

  const auto fail = [&](const char* line) {
    Log(line, count);
    Discard(cb);
    return nullptr;
  };
  if (FT_OpenEx(cb->serial, FT_OPEN_BY_SERIAL_NUMBER, &cb->d2xx) != FT_OK) {
    cb->d2xx = nullptr;
    return fail("Device %d open error: FT_Open failed\n");
  }
  if (FT_SetBaudRate(cb->d2xx, profile->baud_rate) != FT_OK) {
    return fail("Device %d open error: FT_SetBaudRate failed\n");
  }
  if (FT_SetDataCharacteristics(cb->d2xx, FT_BITS_8, FT_STOP_BITS_2, FT_PARITY_NONE) != FT_OK) {
    return fail("Device %d open error: FT_SetDataCharacterictics failed\n");
  }
  if (FT_SetTimeouts(cb->d2xx, 100, 100) != FT_OK) {
    return fail("Device %d open error: FT_SetTimeouts failed\n");
  }
  if (profile->set_latency_timer && FT_SetLatencyTimer(cb->d2xx, 10) != FT_OK) {
    return fail("Device %d open error: FT_SetLatencyTimer failed\n");
  }
  if (!cb->ring.Allocate(profile->frame_bytes, profile->frame_count)) {
    return fail("Device %d open error: DATAFRAME memory allocation error\n");
  }
  cb->ring.Reset();  // Read finds nothing until the first Start
  if (profile->stop_stream_at_open) {
    const uint8_t stop = kCmdStopStream;
    FT_Purge(cb->d2xx, FT_PURGE_RX | FT_PURGE_TX);
    DWORD written = 0;
    const FT_STATUS status = FT_Write(cb->d2xx, &stop, 1, &written);
    if (status != FT_OK) {
      LogStatus("Device %d open error: FT_Write returned: ", count, status);
      Discard(cb);
      return nullptr;
    }
    Pause(100);
  }

  int index;
  {
    std::lock_guard lock(table_mutex);
    index = device_count;
    devices[device_count++] = std::move(device);
  }
  if (QueryDevice(cb) == nullptr) {
    Log("Device %d open error: QueryDevice failed\n", index);
    Close(cb);
    return nullptr;
  }
  const std::string type = TypeName(cb);
  const TDeviceInfo info = Info(cb);
  Log("Device %d: Name ", index);
  LogText(type.c_str());
  Log(", Version %d.", info.Firmware >> 8);
  Log("%02d, Date ", info.Firmware & 0xFF);
  Log("%02d-", info.Day);
  Log("%02d-", info.Month);
  Log("%04d\n", info.Year);
  if (type != profile->device_type) {
    Log("Device %d open error: unsupported device type\n", index);
    Close(cb);
    return nullptr;
  }
  Log("Device %d open success\n", index);
  Log("Opened %d device(s)\n", DeviceCount());
  return cb;
}

void* OpenImpl(const char* serial) {
  const int count = DeviceCount();
  if (count >= kMaxDevices) {
    Log("Device %d open error: number of devices exceeds MAXDEVS parameter\n", count);
    return nullptr;
  }
  DWORD attached = 0;
  if (FT_CreateDeviceInfoList(&attached) != FT_OK) {
    Log("Device %d open error: FT_CreateDeviceInfoList failed\n", count);
    return nullptr;
  }
  if (attached == 0) {
    Log("Device %d open error: no USB devices found\n", count);
    return nullptr;
  }
  Log("Found %d FTDI USB device(s)\n", static_cast<int>(attached));
  if (serial != nullptr) {
    return OpenBySerial(serial);
  }
  for (DWORD i = 0; i < attached; ++i) {
    char found[kSerialBufferSize] = {};
    if (FT_ListDevices(reinterpret_cast<void*>(static_cast<uintptr_t>(i)), found,
                       FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER) != FT_OK) {
      Log("Device %d open error: FT_ListDevices failed\n", static_cast<int>(i));
      continue;
    }
    Log("Device %d serial number: ", static_cast<int>(i));
    LogText(found);
    LogText("\n");
    if (void* handle = OpenImpl(found)) {
      return handle;
    }
  }
  return nullptr;
}

// Stops a running device's data thread (the caller holds the device).
int32_t StopDevice(DEVCB* cb, int index) {
  {
    std::lock_guard lock(cb->stop_event_mutex);
    if (cb->stop_event != nullptr) {
      cb->stop_event->Signal();
    } else {
      Log("Device %d stop error: device is not running\n", index);
      JoinEndedThread(cb);
      return 0;
    }
  }
  while (!cb->thread_ended.load()) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  cb->thread.join();
  Log("Device %d Stop success\n", index);
  Log("- read %d data frames in ", static_cast<int>(cb->frames_returned));
  Log("%d calls (efficiency ", static_cast<int>(cb->read_calls));
  if (cb->read_calls == 0) {
    LogText("not measured)\n");
  } else {
    const uint64_t per_mille = uint64_t{cb->frames_returned} * 1000 / cb->read_calls;
    Log("%d%%)\n", static_cast<int>((per_mille + 5) / 10));
  }
  return 1;
}

// Runs an export body; nothing thrown leaves the library.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
  if (!loaded) {
    return failure;
  }
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace

void LoadLibrary(const DriverProfile& driver, const void* self) {
  profile = &driver;
  if (client_count >= kMaxClients) {
    return;
  }
  Client& client = clients[client_count];
  const int client_index = client_count++;
  client.process = getpid();

  Dl_info info{};
  if (dladdr(self, &info) == 0 || info.dli_fname == nullptr) {
    return;
  }
  const char* slash = std::strrchr(info.dli_fname, '/');
  const char* file_name = slash != nullptr ? slash + 1 : info.dli_fname;
  if (strcasecmp(file_name, driver.library_file) != 0) {
    return;
  }
  const char* dot = std::strrchr(file_name, '.');
  const int stem = static_cast<int>(dot != nullptr ? dot - file_name : std::strlen(file_name));
  std::snprintf(client.log_file, sizeof client.log_file, "%.*s_%d.log", stem, file_name,
                client_index);
  StartLog(client.log_file);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char line[64];
  std::snprintf(line, sizeof line, "Driver loaded %02d-%02d-%04d at %02d:%02d:%02d\n",
                local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec);
  LogText(line);
  open_mutex = new NamedMutex;
  if (!open_mutex->Open(driver.mutex_name)) {
    LogText("Driver loading error: CreateMutex failed\n");
    return;
  }
  loaded = true;
}

void UnloadLibrary() {
  delete open_mutex;
  open_mutex = nullptr;
  const pid_t self = getpid();
  for (int i = 0; i < client_count; ++i) {
    if (clients[i].process == self) {
      std::move(clients + i + 1, clients + client_count, clients + i);
      --client_count;
      break;
    }
  }
  if (client_count == 0 && loaded) {
    while (DeviceCount() > 0) {
      void* first;
      {
        std::lock_guard lock(table_mutex);
        first = devices[0].get();
      }
      if (Close(first) == 0) {
        break;  // cannot happen with a whole table; never spin on it
      }
    }
  }
  loaded = false;
  StopLog();
  velmora::d2xx::ShutDown();
}

void* Open(const char* serial) {
  return Guarded<void*>(nullptr, [&] { return OpenImpl(serial); });
}

int32_t Close(void* handle) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    Held device = Hold(handle, "Device ? close error: invalid device handle\n");
    if (!device) {
      return 0;
    }
    StopDevice(device.get(), device.index);
    if (device->thread.joinable()) {
      device->thread.join();
    }
    Discard(device.get());
    Log("Device %d close success\n", device.index);
    Log("Opened %d device(s)\n", DeviceCount());
    return 1;
  });
}

void* QueryDevice(void* handle) {
  return Guarded<void*>(nullptr, [&]() -> void* {
    Held device = Hold(handle, "Device ? QueryDevice error: invalid device handle\n");
    if (!device) {
      return nullptr;
    }
    DEVCB* cb = device.get();
    const int index = device.index;
    if (Busy(cb, index, "Device %d QueryDevice error: device is busy\n")) {
      return nullptr;
    }
    const uint8_t command = kCmdDescribe;
    if (!ReadDescription(cb, index, &command, 1, cb->DEVINFO,
                         "Device %d QueryDevice error: FT_Write returned: ",
                         "Device %d QueryDevice error: FT_Read returned: ",
                         "Device %d QueryDevice error: invalid DEVINFO data size\n")) {
      return nullptr;
    }
    return cb->DEVINFO;
  });
}

void* QueryChannel(void* handle, uint32_t channel) {
  return Guarded<void*>(nullptr, [&]() -> void* {
    Held device = Hold(handle, "Device ? QueryChannel error: invalid device handle\n");
    if (!device) {
      return nullptr;
    }
    DEVCB* cb = device.get();
    const int index = device.index;
    if (Busy(cb, index, "Device %d QueryChannel error: device is busy\n")) {
      return nullptr;
    }
    if (channel >= ChannelCount(cb)) {
      Log("Device %d QueryChannel error: invalid channel number\n", index);
      return nullptr;
    }
    const uint8_t command[] = {kCmdChannel, static_cast<uint8_t>(channel), 0x00};
    if (!ReadDescription(cb, index, command, sizeof command, cb->CHANINFO[channel],
                         "Device %d QueryChannel error: FT_Write returned: ",
                         "Device %d QueryChannel error: FT_Read returned: ",
                         "Device %d QueryChannel error: invalid CHANINFO data size\n")) {
      return nullptr;
    }
    return cb->CHANINFO[channel];
  });
}

int32_t Start(void* handle, uint32_t mask) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    Held device = Hold(handle, "Device ? start error: invalid device handle\n");
    if (!device) {
      return 0;
    }
    DEVCB* cb = device.get();
    const int index = device.index;
    if (IsRunning(cb)) {
      Log("Device %d start error: device is already running\n", index);
      return 0;
    }
    JoinEndedThread(cb);
    const uint32_t channels = ChannelCount(cb);
    cb->channel_mask = mask & (channels >= VELMORA_DRIVER_CHANNELS ? ~0u : (1u << channels) - 1);
    cb->ring.Reset();

    const uint8_t command[] = {kCmdMask, static_cast<uint8_t>(cb->channel_mask & 0xFF),
                               static_cast<uint8_t>((cb->channel_mask >> 8) & 0xFF)};
    FT_STATUS status = SendCommand(cb, command, sizeof command);
    if (status != FT_OK) {
      LogStatus("Device %d start error: FT_Write returned: ", index, status);
      return 0;
    }
    Pause(profile->reply_delay_ms);
    uint8_t reply[4] = {};
    DWORD got = 0;
    status = FT_Read(cb->d2xx, reply, sizeof reply, &got);
    if (status != FT_OK) {
      LogStatus("Device %d start error: FT_Read returned: ", index, status);
      return 0;
    }
    if (got == 0) {
      Log("Device %d start error: no reply from device\n", index);
      return 0;
    }
    if (reply[0] != 0x80) {
      Log("Device %d start error: setting channel mask failed\n", index);
      return 0;
    }

    cb->thread_ready.store(false);
    cb->thread_ended.store(false);
    try {
      cb->thread = std::thread(DataThread, cb);
    } catch (...) {
      cb->thread_ended.store(true);
      Log("Device %d start error: CreateThread failed\n", index);
      return 0;
    }
    while (!cb->thread_ready.load()) {
      std::this_thread::sleep_for(milliseconds(1));
    }
    Log("Device %d Start success\n", index);
    cb->read_calls = 0;
    cb->frames_returned = 0;
    return 1;
  });
}

int32_t Stop(void* handle) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    Held device = Hold(handle, "Device ? close error: invalid device handle\n");
    if (!device) {
      return 0;
    }
    return StopDevice(device.get(), device.index);
  });
}

void* Read(void* handle) {
  return Guarded<void*>(nullptr, [&]() -> void* {
    Held device = Hold(handle, "Device ? read error: invalid device handle\n");
    if (!device) {
      return nullptr;
    }
    ++device->read_calls;
    const uint8_t* frame = device->ring.Take();
    if (frame == nullptr) {
      return nullptr;
    }
    ++device->frames_returned;
    // Stays valid after this call: the producer never refills the frame the
    // reader holds, and the ring lives until Close.
    return const_cast<uint8_t*>(frame);
  });
}

}  // namespace velmora::driver
