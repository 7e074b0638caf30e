#pragma once

// Butterworth IIR design: the analogue prototype's poles, pre-warped edges, the
// low-pass/high-pass/band-pass/band-stop transform and the bilinear map to the
// z-plane. The result is a cascade of second-order sections, each normalised on
// its own so the cascade stays well scaled; their product is the whole
// difference equation (ExpandSections).

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class FilterResponse { Lowpass, Highpass, Bandpass, Bandstop };

constexpr int kMaxButterworthOrder = 8;
// A band filter of order n has 2n poles, still n sections.
constexpr int kMaxSections = kMaxButterworthOrder;

struct ButterworthSettings {
  double sampleRate = 0;  // Hz
  int order = 1;          // 1 to kMaxButterworthOrder
  FilterResponse response = FilterResponse::Lowpass;
  double frequency1 = 0;  // corner (low-pass, high-pass) or lower band edge, Hz
  double frequency2 = 0;  // upper band edge (band-pass, band-stop), Hz
};

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]; a first-order
// section has b2 = a2 = 0.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

struct SectionCascade {
  std::array<Biquad, kMaxSections> sections{};
  int count = 0;  // sections in use
  int order = 0;  // order of the whole difference equation (number of poles)
};

// Empty when the settings can be designed, otherwise why not.
std::string ButterworthSettingsError(const ButterworthSettings& settings);

// Nothing for settings that ButterworthSettingsError refuses.
std::optional<SectionCascade> DesignButterworth(const ButterworthSettings& settings);

// The whole difference equation: b[0..order] and a[0..order] with a[0] = 1.
struct TransferPolynomials {
  std::vector<double> b;
  std::vector<double> a;
};
TransferPolynomials ExpandSections(const SectionCascade& cascade);

// H(e^{jw}) of the cascade at `frequency` Hz.
std::complex<double> FrequencyResponse(const SectionCascade& cascade, double frequency,
                                       double sampleRate);

}  // namespace velmora
