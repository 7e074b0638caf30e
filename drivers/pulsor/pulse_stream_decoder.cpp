/*
 * Turns received bytes into channel values written straight into the frame the ring is filling.
 * Reset takes the enabled channels and drops sync; Feed keeps its position in slot_, half_ and
 * in_sync_ between calls, so a sample may be split across calls at any byte. Values reach the
 * frame only while in sync.
 */
#include "drivers/pulsor/pulse_stream_decoder.h"

#include <cstring>

namespace velmora::pulsor {

void PulseStreamDecoder::Reset(uint32_t mask) {
  channels_ = Channels(mask);
  slot_ = 0;
  half_ = true;
  in_sync_ = false;
  ResetCounters();
}

void PulseStreamDecoder::Set(int channel, uint16_t value) {
  std::memcpy(ring_.Filling() + 2 * channel, &value, sizeof value);
}

// Completes a value whose low six bits Set has stored: bytes 0x25 and 0x43 give 37 + 3 * 64 = 229.
void PulseStreamDecoder::Add(int channel, uint16_t value) {
  uint16_t current;
  std::memcpy(&current, ring_.Filling() + 2 * channel, sizeof current);
  Set(channel, static_cast<uint16_t>(current + value));
}

void PulseStreamDecoder::Feed(const uint8_t* bytes, size_t count) {
  if (channels_.empty()) {
    return;  // nothing enabled, nothing to decode
  }
  // With channels_ {0, 3, 5}, last is 2 and slots 0, 1, 2 stand for channels 3, 5, 0.
  const int last = static_cast<int>(channels_.size()) - 1;
  // Values come in the order of the channels after the first, then the first.
  const auto channel = [&] { return slot_ == last ? channels_[0] : channels_[slot_ + 1]; };
  for (size_t i = 0; i < count; ++i) {
    const uint8_t tag = bytes[i] & 0xC0;
    const auto payload = static_cast<uint16_t>(bytes[i] & 0x3F);
    switch (tag) {
      case 0x00:
      case 0x80:
        if (in_sync_) {
          Set(channel(), payload);
        }
        if ((tag == 0x00 && slot_ == last) || (tag == 0x80 && slot_ != last) || half_) {
          in_sync_ = false;
        }
        half_ = true;
        break;
      case 0x40:
        if (in_sync_) {
          Add(channel(), static_cast<uint16_t>(payload * 64));
        }
        // slot_ advances only in sync and never past last, which keeps the index in channel()
        // inside channels_.
        if (slot_ == last || !half_) {
          in_sync_ = false;
        } else if (in_sync_) {
          ++slot_;
        }
        half_ = false;
        break;
      default:  // 0xC0
        if (in_sync_) {
          Add(channel(), static_cast<uint16_t>(payload * 64));
        }
        if (slot_ != last || !half_) {
          in_sync_ = false;
        }
        // Done out of sync too, so that the next byte is judged as the start of a sample.
        slot_ = 0;
        half_ = false;
        EndSample(in_sync_, kCyclesOffset);
        break;
    }
  }
}

}  // namespace velmora::pulsor
