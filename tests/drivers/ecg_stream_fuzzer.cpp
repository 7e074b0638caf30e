/*
 * Passes each fuzzer input to the shared decoder check, set up with the recorder's frame and ring
 * constants.
 */
#include "drivers/ecgrec/ecg_stream_decoder.h"
#include "tests/drivers/stream_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::ecgrec;
  return FuzzStreamDecoder<EcgStreamDecoder>(data, size, kFrameBytes, kRingFrames, kCyclesOffset,
                                             4);
}
