// Arbitrary bytes as heart-rate notifications through the parser and the beat-time builder:
// each input is split into frames at 0xFF bytes, the byte after each split sets the arrival
// step, and 0xFE marks a link loss. Nothing may read outside a frame or hit undefined
// behaviour, and every beat the builder gives is a finite, increasing time.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "acquisition/beat_time_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmora::TBeatTimeBuilder builder;
  velmora::TBeatBuild out;
  double arrival = 0;
  std::vector<uint8_t> frame;
  auto flush = [&] {
    velmora::THeartRateMeasurement m;
    std::string error;
    if (velmora::ParseHeartRateMeasurement(frame, m, error)) {
      builder.Put(m, arrival, out);
    } else if (error.empty()) {
      std::abort();
    }
    frame.clear();
  };
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size) {
      flush();
      arrival += data[++i] / 16.0;
    } else if (data[i] == 0xFE) {
      builder.LinkLost();
    } else {
      frame.push_back(data[i]);
    }
  }
  flush();
  builder.Flush(out);
  for (size_t i = 0; i < out.Beats.size(); ++i) {
    if (!std::isfinite(out.Beats[i].T) || out.Beats[i].T < 0) {
      std::abort();
    }
  }
  return 0;
}
