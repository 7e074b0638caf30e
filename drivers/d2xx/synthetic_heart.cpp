#include "drivers/d2xx/synthetic_heart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::sim {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMeanInterval = 0.857;  // 70 beats per minute
constexpr double kRespiratorySwing = 0.045, kRespiratoryHz = 0.25;
constexpr double kSlowSwing = 0.030, kSlowHz = 0.1;
constexpr double kIntervalJitter = 0.008;
constexpr double kFirstBeat = 0.6;

// One wave of the beat: amplitude in uV, centre relative to the R wave in s,
// width (standard deviation) in s. The T wave and the P wave move with the
// interval, as they do in a real heart.
struct Wave {
  double amplitude, centre, width;
  bool scales_with_rr;
};
constexpr Wave kWaves[] = {
    {130.0, -0.17, 0.024, true},     // P
    {-110.0, -0.034, 0.010, false},  // Q
    {1150.0, 0.0, 0.011, false},     // R
    {-290.0, 0.036, 0.011, false},   // S
    {310.0, 0.27, 0.048, true},      // T
};

uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

SyntheticHeart::SyntheticHeart(uint32_t seed) : seed_(seed) {
  beats_.push_back(kFirstBeat);
}

// Roughly normal, mean 0, standard deviation 1, from a sum of four uniforms.
double SyntheticHeart::Noise(uint64_t key) const {
  double sum = 0.0;
  for (uint64_t i = 0; i < 4; ++i) {
    sum += static_cast<double>(Mix(key * 4 + i + (uint64_t{seed_} << 40)) >> 11) * 0x1.0p-53;
  }
  return (sum - 2.0) * std::sqrt(3.0);
}

void SyntheticHeart::ExtendTo(double seconds) {
  while (beats_.back() < seconds) {
    const double t = beats_.back();
    const double interval =
        kMeanInterval + kRespiratorySwing * std::sin(kTwoPi * kRespiratoryHz * t) +
        kSlowSwing * std::sin(kTwoPi * kSlowHz * t + 1.0) + kIntervalJitter * Noise(beats_.size());
    beats_.push_back(t + interval);
  }
}

double SyntheticHeart::BeatTime(size_t index) {
  while (beats_.size() <= index) {
    ExtendTo(beats_.back() + 1.0);
  }
  return beats_[index];
}

size_t SyntheticHeart::FirstBeatFrom(double seconds) {
  ExtendTo(seconds + 2.0);
  return static_cast<size_t>(std::lower_bound(beats_.begin(), beats_.end(), seconds) -
                             beats_.begin());
}

double SyntheticHeart::EcgMicrovolts(int64_t n) {
  const double t = static_cast<double>(n) / kSampleRate;
  ExtendTo(t + 2.0);
  double value = 0.0;
  // Beats within a second either side reach this sample with their waves.
  auto first = std::lower_bound(beats_.begin(), beats_.end(), t - 1.0);
  for (auto it = first; it != beats_.end() && *it < t + 1.0; ++it) {
    const double rr = it == beats_.begin() ? kMeanInterval : *it - *(it - 1);
    const double stretch = std::sqrt(rr / kMeanInterval);
    for (const Wave& wave : kWaves) {
      const double centre = *it + wave.centre * (wave.scales_with_rr ? stretch : 1.0);
      const double d = (t - centre) / wave.width;
      if (std::abs(d) < 6.0) {
        value += wave.amplitude * std::exp(-0.5 * d * d);
      }
    }
  }
  value += 45.0 * std::sin(kTwoPi * kRespiratoryHz * t) + 20.0 * std::sin(kTwoPi * 0.05 * t);
  value += 12.0 * std::sin(kTwoPi * 50.0 * t);
  value += 6.0 * Noise(static_cast<uint64_t>(n) + (uint64_t{1} << 62));
  return value;
}

double SyntheticHeart::TemperatureCelsius(int64_t n) const {
  const double t = static_cast<double>(n) / kSampleRate;
  return 34.0 + 0.15 * std::sin(kTwoPi * t / 300.0) + 0.01 * Noise(static_cast<uint64_t>(n));
}

}  // namespace velmora::sim
