#include "sessions/core/rr_smoother.h"

namespace velmora {

TRRSmoother::TRRSmoother() {
  ButterworthSettings settings;
  settings.sampleRate = 512;
  settings.order = 1;
  settings.response = FilterResponse::Lowpass;
  settings.frequency1 = 1;
  Filter.Design(settings);
}

}  // namespace velmora
