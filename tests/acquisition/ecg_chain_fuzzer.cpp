// Arbitrary sample values (any bit pattern: NaN, infinities, denormals) through the
// chain and both detectors built for an arbitrary sample rate: nothing may read or
// write outside its rings or hit undefined behaviour.

#include "acquisition/ecg_chain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) {
    return 0;
  }
  float rate = 0, window = 0;
  std::memcpy(&rate, data, 4);
  std::memcpy(&window, data + 4, 4);
  // Keep the rings small enough for many runs a second; odd rates still count.
  if (!(std::abs(rate) <= 5000))
    rate = 500;
  if (!(std::abs(window) <= 1))
    window = 0.08f;
  velmora::TPulseFinder manual(rate, window);
  velmora::TPulseFinder2 automatic(rate);
  velmora::EcgChain chain;
  chain.SetupECG(data[0] & 1, 100, 400);
  chain.SetECGInvert(data[1] & 1);
  for (size_t i = 8; i + 4 <= size; i += 4) {
    float v = 0;
    std::memcpy(&v, data + i, 4);
    const float t = static_cast<float>(i);
    manual.Put(v, t);
    automatic.Put(v, t, nullptr);
    chain.Put(v);
    if (data[i] == 0xA5) {
      manual.Reset();
      automatic.Reset();
      chain.Reset();
    }
  }
  return 0;
}
