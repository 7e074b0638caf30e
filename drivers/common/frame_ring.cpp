/*
 * Hands whole frames from one thread to another without copying them: Publish and Take move only
 * an index, and a slot changes sides when that index moves on.
 */
#include "drivers/common/frame_ring.h"

#include <cstring>
#include <new>

namespace velmora::driver {

bool FrameRing::Allocate(size_t frame_bytes, size_t frame_count) {
  storage_.reset(new (std::nothrow) uint8_t[frame_bytes * frame_count]);
  frame_bytes_ = storage_ ? frame_bytes : 0;
  frame_count_ = storage_ ? frame_count : 0;
  return storage_ != nullptr;
}

void FrameRing::Reset() {
  std::memset(storage_.get(), 0xFF, frame_bytes_ * frame_count_);
  write_.store(0, std::memory_order_release);
  // With 4 frames the indices start at write 0 and read 3, so two Publish calls succeed and a
  // third returns false, because its next slot, 3, still belongs to the consumer.
  read_.store(frame_count_ - 1, std::memory_order_release);
}

bool FrameRing::Publish() {
  const size_t write = write_.load(std::memory_order_relaxed);
  const size_t next = (write + 1) % frame_count_;
  if (next == read_.load(std::memory_order_acquire)) {
    return false;
  }
  write_.store(next, std::memory_order_release);
  return true;
}

const uint8_t* FrameRing::Take() {
  const size_t read = read_.load(std::memory_order_relaxed);
  const size_t next = (read + 1) % frame_count_;
  if (next == write_.load(std::memory_order_acquire)) {
    return nullptr;
  }
  read_.store(next, std::memory_order_release);
  return storage_.get() + next * frame_bytes_;
}

}  // namespace velmora::driver
