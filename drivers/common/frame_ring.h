// The frame ring between a driver's data thread (the only producer) and its
// client's Read (the only consumer). No locks: each side moves only its own
// index, with a release store that the other side reads with an acquire load.
// The producer never fills the frame the consumer holds, and the consumer never
// takes the frame being filled, so one slot is always the consumer's and one
// the producer's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmora::driver {

class FrameRing {
 public:
  // Empty ring; Allocate gives it storage.
  FrameRing() = default;
  FrameRing(const FrameRing&) = delete;
  FrameRing& operator=(const FrameRing&) = delete;

  bool Allocate(size_t frame_bytes, size_t frame_count);
  bool IsAllocated() const { return storage_ != nullptr; }
  size_t frame_bytes() const { return frame_bytes_; }
  size_t frame_count() const { return frame_count_; }

  // Fills every frame with 0xFF; the first frame is the one being filled and
  // the consumer holds the last. Only while no producer runs.
  void Reset();

  // Producer: the frame being filled, and handing it over. False when the next
  // frame is the consumer's; then the same frame is filled again.
  uint8_t* Filling() {
    return storage_.get() + write_.load(std::memory_order_relaxed) * frame_bytes_;
  }
  bool Publish();

  // Consumer: the next published frame, or null when none is ready. The frame
  // stays untouched until the next Take.
  const uint8_t* Take();

 private:
  std::unique_ptr<uint8_t[]> storage_;
  size_t frame_bytes_ = 0;
  size_t frame_count_ = 0;
  std::atomic<size_t> write_{0};
  std::atomic<size_t> read_{0};
};

}  // namespace velmora::driver
