// "pulsor.so": the pulse sensor driver.
#include "drivers/common/driver_core.h"
#include "drivers/pulsor/pulse_stream_decoder.h"

namespace {

// The decoder writes its channel values into this ring, so the ring must outlive it; the caller
// owns the decoder.
std::unique_ptr<velmora::driver::StreamDecoder> MakeDecoder(velmora::driver::FrameRing& ring) {
  return std::make_unique<velmora::pulsor::PulseStreamDecoder>(ring);
}

const velmora::driver::DriverProfile kPulseSensor = {
    .library_file = "pulsor.so",
    .mutex_name = "ZURUZ_OPEN_MUTEX",
    .device_type = "PULSOR",
    .baud_rate = 9600,
    .set_latency_timer = false,
    .stop_stream_at_open = true,
    .reply_delay_ms = 200,
    .log_read_failed_line = true,
    .frame_bytes = velmora::pulsor::kFrameBytes,
    .frame_count = velmora::pulsor::kRingFrames,
    .queue_driven = false,
    .make_decoder = MakeDecoder,
};

}  // namespace

// Defined ahead of the include below so that exports.h can see it; kPulseSensor has internal
// linkage, so both stay in this source file.
#define VELMORA_DRIVER_PROFILE kPulseSensor
#include "drivers/common/exports.h"
