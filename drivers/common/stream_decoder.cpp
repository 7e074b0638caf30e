/*
 * Turns sample boundaries into published frames stamped with a running counter, for the decoders
 * derived from StreamDecoder.
 */
#include "drivers/common/stream_decoder.h"

#include <cstring>

namespace velmora::driver {

std::vector<int> StreamDecoder::Channels(uint32_t mask) {
  std::vector<int> channels;
  for (int ch = 0; ch < 32; ++ch) {
    if ((mask >> ch) & 1u) {
      channels.push_back(ch);
    }
  }
  return channels;
}

void StreamDecoder::EndSample(bool& in_sync, size_t cycles_offset) {
  if (in_sync) {
    const uint32_t cycles = static_cast<uint32_t>(cycle_);
    std::memcpy(ring_.Filling() + cycles_offset, &cycles, sizeof cycles);
    ++cycle_;
    // The counter has already moved on, so a frame refused by a full ring leaves a gap in the
    // published numbers.
    if (!ring_.Publish()) {
      ++overflow_;
    }
  } else {
    ++cycle_;
    ++lost_;
    in_sync = true;
  }
}

}  // namespace velmora::driver
