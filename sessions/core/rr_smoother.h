#pragma once

// The training's smoothing of the latest RR interval (`dspIIRFilter1`): a first-order
// Butterworth low-pass at 1 Hz designed for 512 samples per second, stepped once per
// ECG sample with the latest RR held, so it sees a step signal. Never reset: its state
// carries over from one session and one training to the next.

#include "acquisition/iir_filter.h"

namespace velmora {

class TRRSmoother {
 public:
  TRRSmoother();
  float Step(float dispRR) { return static_cast<float>(Filter.Filter(dispRR)); }

 private:
  IirFilter Filter;
};

}  // namespace velmora
