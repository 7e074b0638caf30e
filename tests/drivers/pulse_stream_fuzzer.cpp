/*
 * Feeds arbitrary bytes to the pulse decoder through the shared fuzz check, with two-byte values
 * per channel.
 */
#include "drivers/pulsor/pulse_stream_decoder.h"
#include "tests/drivers/stream_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::pulsor;
  return FuzzStreamDecoder<PulseStreamDecoder>(data, size, kFrameBytes, kRingFrames, kCyclesOffset,
                                               2);
}
