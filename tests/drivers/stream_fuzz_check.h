// Arbitrary bytes into a stream decoder, read out as a client would: no crash,
// frames in counter order, disabled channels untouched. The first two bytes
// choose the channel mask, the third the size of the pieces fed at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drivers/common/frame_ring.h"

template <typename Decoder>
int FuzzStreamDecoder(const uint8_t* data, size_t size, size_t frame_bytes, size_t frame_count,
                      size_t cycles_offset, size_t value_bytes) {
  if (size < 3) {
    return 0;
  }
  velmora::driver::FrameRing ring;
  if (!ring.Allocate(frame_bytes, frame_count)) {
    return 0;
  }
  ring.Reset();
  Decoder decoder(ring);
  const uint32_t mask = data[0] | (uint32_t{data[1]} << 8);
  const size_t chunk = 1 + data[2] % 64;
  decoder.Reset(mask);
  data += 3;
  size -= 3;
  int64_t last_cycles = -1;
  for (size_t at = 0; at < size; at += chunk) {
    decoder.Feed(data + at, std::min(chunk, size - at));
    if ((at / chunk) % 3 == 0) {
      continue;  // let the ring fill up now and then
    }
    while (const uint8_t* frame = ring.Take()) {
      uint32_t cycles;
      std::memcpy(&cycles, frame + cycles_offset, sizeof cycles);
      if (static_cast<int64_t>(cycles) <= last_cycles) {
        std::abort();
      }
      last_cycles = cycles;
      for (size_t ch = 0; ch < 32; ++ch) {
        const uint8_t* value = frame + value_bytes * ch;
        if (((mask >> ch) & 1u) == 0 &&
            std::any_of(value, value + value_bytes, [](uint8_t b) { return b != 0xFF; })) {
          std::abort();
        }
      }
    }
  }
  if (decoder.lost() < -1 || decoder.overflow() < 0) {
    std::abort();
  }
  return 0;
}
