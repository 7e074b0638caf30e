// Decodes the ECG recorder's sample stream into data frames (TDataFrame: 32
// float channel values and a 32-bit sample counter). Each byte carries a tag in its
// high nibble and 4 payload bits; a sample lists the enabled channels but the
// first (tags 0x0..0x3), then the first enabled channel (tags 0x8..0xB).
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/common/stream_decoder.h"
#include "drivers/driver_interface.h"

namespace velmora::ecgrec {

constexpr size_t kFrameBytes = sizeof(TDataFrame);
constexpr size_t kCyclesOffset = offsetof(TDataFrame, Cycles);
constexpr size_t kRingFrames = 512;

// (v - 8192) * 0.118 uV, and the thermistor curve in degrees C.
float EcgMicrovolts(uint16_t value);
float TemperatureCelsius(uint16_t value);

class EcgStreamDecoder final : public driver::StreamDecoder {
 public:
  using StreamDecoder::StreamDecoder;

  void Reset(uint32_t mask) override;
  void Feed(const uint8_t* bytes, size_t count) override;

 private:
  void Store(int channel, float value);

  std::vector<int> channels_;
  int slot_ = 0;
  int expected_ = 0;  // nibble position the next byte should have
  uint32_t accumulator_ = 0;
  bool in_sync_ = false;
};

}  // namespace velmora::ecgrec
