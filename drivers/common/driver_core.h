// The seven exports shared by the device drivers, their device and client
// tables, the open mutex, the control blocks and the data thread. A driver
// supplies its profile (names, serial settings, frame layout, stream decoder)
// and forwards its exports here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "drivers/common/frame_ring.h"
#include "drivers/common/stream_decoder.h"
#include "drivers/d2xx/d2xx.h"

namespace velmora::driver {

struct DriverProfile {
  const char* library_file;  // the file name the library must have
  const char* mutex_name;    // the open mutex
  const char* device_type;   // the type name the device must report
  ULONG baud_rate;
  bool set_latency_timer;     // 10 ms latency timer at open
  bool stop_stream_at_open;   // send 0xD0 at open in case a client left it running
  int reply_delay_ms;         // pause between a command and reading its reply
  bool log_read_failed_line;  // extra "FT_Read failed" line in QueryDevice
  size_t frame_bytes;
  size_t frame_count;
  // Data thread: true = 10 ms cycle reading what the queue holds (at most
  // 256 bytes); false = 100 ms cycle reading 2 bytes per channel.
  bool queue_driven;
  std::unique_ptr<StreamDecoder> (*make_decoder)(FrameRing& ring);
};

constexpr int kMaxDevices = 8;  // MAXDEVS
constexpr int kMaxClients = 4;

// Library load and unload for this process; `self` is any address inside the
// library, used to find its file name.
void LoadLibrary(const DriverProfile& profile, const void* self);
void UnloadLibrary();

void* Open(const char* serial);
int32_t Close(void* handle);
void* QueryDevice(void* handle);
void* QueryChannel(void* handle, uint32_t channel);
int32_t Start(void* handle, uint32_t mask);
int32_t Stop(void* handle);
void* Read(void* handle);

}  // namespace velmora::driver
