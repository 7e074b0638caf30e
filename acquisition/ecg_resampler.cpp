#include "acquisition/ecg_resampler.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace velmora {

TEcgResampler::TEcgResampler(double outRate) : OutRate_(outRate) {
  Reset();
}

TEcgResampler::~TEcgResampler() {
  if (State) {
    src_delete(State);
  }
}

void TEcgResampler::Reset() {
  if (State) {
    src_delete(State);
  }
  int error = 0;
  State = src_new(SRC_SINC_MEDIUM_QUALITY, 1, &error);
  Failed_ = State == nullptr;
  HasLast = false;
  First.clear();
  Period_ = 1 / kNominalRate;
}

int TEcgResampler::Put(std::span<const float> samples, double lastTime, std::vector<float>& out) {
  if (samples.empty() || Failed_ || !std::isfinite(lastTime)) {
    return 0;
  }
  const size_t n = samples.size();
  if (!HasLast && First.empty()) {
    // The first frame waits for the second: only their distance tells its period.
    First.assign(samples.begin(), samples.end());
    FirstTime = lastTime;
    return 0;
  }
  if (!HasLast) {
    const double span = lastTime - FirstTime;
    if (span > 0 && span < 1.5 * n / kNominalRate) {
      Period_ = std::clamp(span / double(n), 0.9 / kNominalRate, 1.1 / kNominalRate);
    }
    Convert(First, Period_, out);
    HasLast = true;
    LastTime = FirstTime;
    LastValue = First.back();
    First.clear();
  }
  int lost = 0;
  size_t bridge = 0;
  double period = Period_;
  if (HasLast) {
    const double span = lastTime - LastTime;
    if (!(span > 0) || span > kLongestBridge) {
      // The strap's clock went back, or the pause is too long to bridge: this frame starts
      // afresh.
      Reset();
      return Put(samples, lastTime, out);
    }
    {
      const double slots = span / Period_;
      if (slots > 1.5 * n) {
        bridge = static_cast<size_t>(std::lround(slots)) - n;
        lost = std::max(1, static_cast<int>(std::lround(double(bridge) / n)));
        period = span / double(n + bridge);
      } else {
        // A frame's own span gives the period; within 10 % of the nominal one, since a
        // time stamp off by a whole frame is a fault, not the clock.
        period = std::clamp(span / double(n), 0.9 / kNominalRate, 1.1 / kNominalRate);
        Period_ = period;
      }
    }
  }
  Input.clear();
  for (size_t i = 1; i <= bridge; ++i) {
    const double f = double(i) / double(bridge + 1);
    Input.push_back(static_cast<float>(LastValue + (samples[0] - LastValue) * f));
  }
  Input.insert(Input.end(), samples.begin(), samples.end());
  Convert(Input, period, out);
  HasLast = true;
  LastTime = lastTime;
  LastValue = samples.back();
  return lost;
}

void TEcgResampler::Convert(std::span<const float> input, double period, std::vector<float>& out) {
  const double ratio = OutRate_ * period;
  Output.resize(static_cast<size_t>(std::ceil(input.size() * ratio)) + 64);
  SRC_DATA data{};
  data.data_in = input.data();
  data.input_frames = static_cast<long>(input.size());
  data.src_ratio = ratio;
  data.end_of_input = 0;
  while (data.input_frames > 0) {
    data.data_out = Output.data();
    data.output_frames = static_cast<long>(Output.size());
    if (src_process(State, &data) != 0) {
      Failed_ = true;
      return;
    }
    out.insert(out.end(), Output.begin(), Output.begin() + data.output_frames_gen);
    if (data.input_frames_used == 0 && data.output_frames_gen == 0) {
      return;  // nothing moves; never loop on it
    }
    data.data_in += data.input_frames_used;
    data.input_frames -= data.input_frames_used;
  }
}

}  // namespace velmora
