#pragma once

// What a run keeps for the charts: the latest processed items in a ring, each numbered
// in order, so that a window draws what came since it last looked (and a window that
// fell behind loses only the oldest).

#include <cstddef>
#include <vector>

#include "sessions/core/session_sample.h"

namespace velmora {

class TSessionTrace {
 public:
  explicit TSessionTrace(std::size_t capacity = 16384) : Ring(capacity) {}

  void Push(const TSampleOutcome& item) {
    Ring[static_cast<std::size_t>(Pushed % static_cast<long long>(Ring.size()))] = item;
    ++Pushed;
  }
  // Numbers of the first item still kept and one past the last.
  long long First() const {
    return Pushed > static_cast<long long>(Ring.size())
               ? Pushed - static_cast<long long>(Ring.size())
               : 0;
  }
  long long End() const { return Pushed; }
  // Item `number` (First() <= number < End()).
  const TSampleOutcome& At(long long number) const {
    return Ring[static_cast<std::size_t>(number % static_cast<long long>(Ring.size()))];
  }

 private:
  std::vector<TSampleOutcome> Ring;
  long long Pushed = 0;
};

}  // namespace velmora
