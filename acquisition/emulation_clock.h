#pragma once

// The millisecond tick counter behind emulation pacing: monotonic, injectable so tests
// can step time by hand.

#include <QtGlobal>

namespace velmora {

class TMonotonicClock {
 public:
  virtual ~TMonotonicClock() = default;
  // Milliseconds since an arbitrary, fixed start; never decreases.
  virtual qint64 NowMs() const = 0;
};

// The system's steady clock. Stateless; lives for the whole run.
const TMonotonicClock& SteadyClock();

}  // namespace velmora
