// Arbitrary bytes as the raw-ECG stream: control-point responses and data frames through
// their parsers, and every parsed frame through the resampler. Frames are split at 0xA5
// 0x5A; nothing may read outside a frame, hit undefined behaviour or give a value that is
// not finite.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "acquisition/ecg_resampler.h"
#include "acquisition/ecg_stream_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmora::TEcgResampler resampler(500);
  std::vector<float> out;
  size_t start = 0;
  auto take = [&](size_t end) {
    const std::span<const uint8_t> bytes(data + start, end - start);
    std::string error;
    velmora::TControlResponse response;
    if (velmora::ParseControlResponse(bytes, response, error)) {
      (void)velmora::ControlStatusText(response.Status);
    }
    (void)velmora::FeaturesOfferEcg(bytes);
    velmora::TEcgFrame frame;
    if (velmora::ParseEcgFrame(bytes, frame, error) && frame.Samples.size() <= 4096) {
      resampler.Put(frame.Samples, frame.TimeNs * 1e-9, out);
    }
  };
  for (size_t i = 0; i + 1 < size; ++i) {
    if (data[i] == 0xA5 && data[i + 1] == 0x5A) {
      take(i);
      start = i + 2;
    }
  }
  take(size);
  for (float v : out) {
    if (!std::isfinite(v)) {
      std::abort();
    }
  }
  return 0;
}
