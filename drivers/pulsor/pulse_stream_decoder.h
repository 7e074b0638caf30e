// Decodes the pulse sensor's sample stream into frames (TPulseFrame: 32 16-bit
// channel values as received and a 32-bit sample counter). Each byte carries a
// tag in its top two bits and 6 payload bits: low and high halves of a value,
// tagged 0x00/0x40, and 0x80/0xC0 for the first enabled channel, which ends
// the sample.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/common/stream_decoder.h"
#include "drivers/driver_interface.h"

namespace velmora::pulsor {

constexpr size_t kFrameBytes = sizeof(TPulseFrame);
constexpr size_t kCyclesOffset = offsetof(TPulseFrame, Cycles);
constexpr size_t kRingFrames = 8;

class PulseStreamDecoder final : public driver::StreamDecoder {
 public:
  using StreamDecoder::StreamDecoder;

  void Reset(uint32_t mask) override;
  void Feed(const uint8_t* bytes, size_t count) override;

 private:
  void Set(int channel, uint16_t value);
  void Add(int channel, uint16_t value);

  std::vector<int> channels_;
  int slot_ = 0;
  bool half_ = true;  // a low half came and its high half is awaited
  bool in_sync_ = false;
};

}  // namespace velmora::pulsor
