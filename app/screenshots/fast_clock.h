#pragma once

// The steady clock run ten times faster, for driving the emulated devices through whole
// sessions quickly (a 30 s recording takes 3 s): the screenshot harness and the
// end-to-end test.

#include <chrono>

#include "acquisition/emulation_clock.h"

namespace velmora {

class TFastClock : public TMonotonicClock {
 public:
  qint64 NowMs() const override {
    using namespace std::chrono;
    return 10 * duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace velmora
