#pragma once

// The strap's ECG on the recorder's clock: samples timed from the frame time stamps (the
// strap's 130 samples/s are off by up to 2 %, so the period is each frame's span over its
// samples) and resampled to 500 samples/s by libsamplerate's sinc converter, the ratio
// following the measured period. Frames that went missing (a span of more than one and a
// half frames) are bridged by a straight line from the last sample to the next, so the
// time axis stays true and no beat is made up; a step back in time or a silence longer
// than kLongestBridge restarts the timing without a bridge.

#include <cstdint>
#include <span>
#include <vector>

struct SRC_STATE_tag;

namespace velmora {

class TEcgResampler {
 public:
  static constexpr double kNominalRate = 130;
  static constexpr double kLongestBridge = 60;  // s

  explicit TEcgResampler(double outRate);
  ~TEcgResampler();
  TEcgResampler(const TEcgResampler&) = delete;
  TEcgResampler& operator=(const TEcgResampler&) = delete;

  // One frame: its samples and the time of its last one (s on the strap's clock). The
  // resampled values are appended to `out`; the result is the count of frames missing
  // before this one.
  int Put(std::span<const float> samples, double lastTime, std::vector<float>& out);
  // The first frame is held until the second arrives. Forgets the timing and the converter's
  // history.
  void Reset();

  double OutRate() const { return OutRate_; }
  double Period() const { return Period_; }  // s, the strap's measured sample period
  bool Failed() const { return Failed_; }

 private:
  void Convert(std::span<const float> input, double period, std::vector<float>& out);

  double OutRate_;
  SRC_STATE_tag* State = nullptr;
  bool Failed_ = false;
  bool HasLast = false;
  double LastTime = 0;
  float LastValue = 0;
  double Period_ = 1 / kNominalRate;
  std::vector<float> First;  // the first frame until the second times it
  double FirstTime = 0;
  std::vector<float> Input;
  std::vector<float> Output;
};

}  // namespace velmora
