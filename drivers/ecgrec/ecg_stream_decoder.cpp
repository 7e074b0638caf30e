/*
 * Rebuilds 16-bit channel values from tagged nibbles and writes them as floats into the frame
 * being filled in the ring. Feed keeps its state between calls, so a sample may be split across
 * buffers. Reset must supply the mask first, since without channels Feed ignores its input.
 */
#include "drivers/ecgrec/ecg_stream_decoder.h"

#include <cmath>
#include <cstring>

namespace velmora::ecgrec {

float EcgMicrovolts(uint16_t value) {
  return static_cast<float>(static_cast<int>(value) - 8192) * 0.118f;
}

float TemperatureCelsius(uint16_t value) {
  constexpr double A = 0.0033539438, B = 0.00025646095, C = 2.5158166e-06, D = 1.0503069e-07;
  // Readings at or below 8147 count as 1, which keeps the logarithm defined.
  int x = static_cast<int>(value) - 8147;
  if (x < 1) {
    x = 1;
  }
  const double l = std::log(4087.808 / x);
  return static_cast<float>(1.0 / (A + B * l + C * l * l + D * l * l * l) - 273.15);
}

void EcgStreamDecoder::Reset(uint32_t mask) {
  channels_ = Channels(mask);
  slot_ = 0;
  expected_ = 0;
  accumulator_ = 0;
  in_sync_ = false;
  ResetCounters();
}

void EcgStreamDecoder::Store(int channel, float value) {
  std::memcpy(ring_.Filling() + 4 * channel, &value, sizeof value);
}

void EcgStreamDecoder::Feed(const uint8_t* bytes, size_t count) {
  if (channels_.empty()) {
    return;  // nothing enabled, nothing to decode
  }
  const int last = static_cast<int>(channels_.size()) - 1;
  for (size_t i = 0; i < count; ++i) {
    const int tag = bytes[i] >> 4;
    const uint32_t payload = bytes[i] & 0x0F;
    const bool inner = tag <= 0x3;
    // Bytes with other tags are skipped without disturbing the sync state.
    if (!inner && (tag < 0x8 || tag > 0xB)) {
      continue;
    }
    const int k = tag & 0x3;
    if (in_sync_) {
      accumulator_ = k == 0 ? payload : accumulator_ + (payload << (4 * k));
    }
    // Sync is lost on an inner byte after the last inner channel, a final-channel byte that comes
    // too early, or a nibble out of order, such as k = 3 when 2 was expected.
    if ((inner && slot_ == last) || (!inner && slot_ != last) || k != expected_) {
      in_sync_ = false;
    }
    expected_ = (k + 1) & 0x3;
    const auto value = static_cast<uint16_t>(accumulator_);
    if (tag == 0x3) {
      // Advancing only in sync keeps slot_ from passing the last channel.
      if (in_sync_) {
        ++slot_;
      }
      if (slot_ == 0) {
        Store(channels_[0], EcgMicrovolts(value));
      } else {
        Store(channels_[slot_], TemperatureCelsius(value));
      }
    } else if (tag == 0xB) {
      slot_ = 0;
      Store(channels_[0], EcgMicrovolts(value));
      EndSample(in_sync_, kCyclesOffset);
    }
  }
}

}  // namespace velmora::ecgrec
