// A synthetic heart for the simulated bridge and the shipped emulation files:
// beat times whose intervals swing with breathing (0.25 Hz) and with a slower
// vasomotor wave (0.1 Hz), an ECG of P, QRS and T waves around each beat with
// baseline wander, mains hum and a little noise, and a skin temperature near
// 34 degrees C. Everything is a pure function of the seed, so two instances
// with the same seed agree sample for sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/driver_interface.h"

namespace velmora::sim {

class SyntheticHeart {
 public:
  static constexpr int kSampleRate = VELMORA_ECG_SAMPLE_RATE;

  explicit SyntheticHeart(uint32_t seed = 20120312);

  // Time of the R wave of beat `index`, in seconds from the first sample.
  double BeatTime(size_t index);
  // The RR interval that ends with beat `index` (index >= 1), in milliseconds.
  double Interval(size_t index) { return (BeatTime(index) - BeatTime(index - 1)) * 1000.0; }
  // Index of the first beat at or after `seconds`.
  size_t FirstBeatFrom(double seconds);

  // Sample `n` is taken at n / kSampleRate seconds.
  double EcgMicrovolts(int64_t n);
  double TemperatureCelsius(int64_t n) const;

 private:
  void ExtendTo(double seconds);
  double Noise(uint64_t key) const;

  uint32_t seed_;
  std::vector<double> beats_;  // R wave times, seconds
};

}  // namespace velmora::sim
