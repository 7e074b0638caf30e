// What the data thread needs of a device's stream decoder: it is fed the bytes
// as they arrive, writes values into the ring's frame being filled and
// publishes a frame at every complete sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/common/frame_ring.h"

namespace velmora::driver {

class StreamDecoder {
 public:
  explicit StreamDecoder(FrameRing& ring) : ring_(ring) {}
  virtual ~StreamDecoder() = default;

  // Starts afresh for the enabled channels of `mask`.
  virtual void Reset(uint32_t mask) = 0;
  virtual void Feed(const uint8_t* bytes, size_t count) = 0;

  // Samples dropped for broken synchronisation and for a full ring.
  int32_t lost() const { return lost_; }
  int32_t overflow() const { return overflow_; }
  // Counter of the next published frame.
  uint32_t cycle() const { return static_cast<uint32_t>(cycle_); }

 protected:
  // The enabled channels in ascending order.
  static std::vector<int> Channels(uint32_t mask);
  // Resets the counters shared by both protocols.
  void ResetCounters() {
    cycle_ = -1;
    lost_ = -1;
    overflow_ = 0;
  }
  // The end of a sample: publish the frame in sync, or count it lost and
  // resume at this boundary. `cycles_offset` locates the frame counter.
  void EndSample(bool& in_sync, size_t cycles_offset);

  FrameRing& ring_;
  int64_t cycle_ = -1;
  int32_t lost_ = -1;
  int32_t overflow_ = 0;
};

}  // namespace velmora::driver
