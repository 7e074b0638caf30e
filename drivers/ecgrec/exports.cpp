// "ecgrec_v2.so": the ECG recorder driver.
#include "drivers/common/driver_core.h"
#include "drivers/ecgrec/ecg_stream_decoder.h"

namespace {

// Gives the driver core a decoder that writes into the ring it is handed.
std::unique_ptr<velmora::driver::StreamDecoder> MakeDecoder(velmora::driver::FrameRing& ring) {
  return std::make_unique<velmora::ecgrec::EcgStreamDecoder>(ring);
}

// Designated initializers must follow the member order of DriverProfile. The baud rate has to
// equal the device's own: the simulated recorder ignores commands at any other.
const velmora::driver::DriverProfile kRecorder = {
    .library_file = "ecgrec_v2.so",
    .mutex_name = "ECGREC2_OPEN_MUTEX",
    .device_type = "ECGREC2",
    .baud_rate = 115200,
    .set_latency_timer = true,
    .stop_stream_at_open = false,
    .reply_delay_ms = 0,
    .log_read_failed_line = false,
    .frame_bytes = velmora::ecgrec::kFrameBytes,
    .frame_count = velmora::ecgrec::kRingFrames,
    .queue_driven = true,
    .make_decoder = MakeDecoder,
};

}  // namespace

// Must be defined before the include below, which uses it.
#define VELMORA_DRIVER_PROFILE kRecorder
#include "drivers/common/exports.h"
