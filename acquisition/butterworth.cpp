#include "acquisition/butterworth.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace velmora {
namespace {

using Complex = std::complex<double>;

bool IsBand(FilterResponse response) {
  return response == FilterResponse::Bandpass || response == FilterResponse::Bandstop;
}

// Pole k of the order-n analogue prototype, on the left half of the unit circle.
Complex PrototypePole(int n, int k) {
  return std::polar(1.0, std::numbers::pi * (2.0 * k + n + 1) / (2.0 * n));
}

// Pre-warped analogue frequency for the bilinear map z = (2 + s) / (2 - s).
double Prewarp(double frequency, double sampleRate) {
  return 2.0 * std::tan(std::numbers::pi * frequency / sampleRate);
}

Complex Bilinear(Complex s) {
  return (2.0 + s) / (2.0 - s);
}

// Denominator of a section with the z-plane poles z1 and z2 (a conjugate pair
// or two real poles).
Biquad SectionWithPoles(Complex z1, Complex z2) {
  Biquad section;
  section.a1 = -(z1 + z2).real();
  section.a2 = (z1 * z2).real();
  return section;
}

Complex SectionResponse(const Biquad& s, Complex z) {
  const Complex zi = 1.0 / z;
  return (s.b0 + zi * (s.b1 + zi * s.b2)) / (1.0 + zi * (s.a1 + zi * s.a2));
}

void ScaleNumerator(Biquad& s, double gain) {
  s.b0 *= gain;
  s.b1 *= gain;
  s.b2 *= gain;
}

// Zeros of each section and its gain, normalised where the response should be 1.
void SetZerosAndGain(Biquad& s, FilterResponse response, double centreAngle, bool firstOrder) {
  switch (response) {
    case FilterResponse::Lowpass:  // zeros at z = -1, unit gain at 0 Hz
      s.b0 = 1;
      s.b1 = firstOrder ? 1 : 2;
      s.b2 = firstOrder ? 0 : 1;
      ScaleNumerator(s, 1.0 / SectionResponse(s, 1.0).real());
      break;
    case FilterResponse::Highpass:  // zeros at z = 1, unit gain at half the sample rate
      s.b0 = 1;
      s.b1 = firstOrder ? -1 : -2;
      s.b2 = firstOrder ? 0 : 1;
      ScaleNumerator(s, 1.0 / SectionResponse(s, -1.0).real());
      break;
    case FilterResponse::Bandstop: {  // zeros on the unit circle at the centre frequency
      s.b0 = 1;
      s.b1 = -2.0 * std::cos(centreAngle);
      s.b2 = 1;
      const double dc = std::abs(SectionResponse(s, 1.0));
      const double nyquist = std::abs(SectionResponse(s, -1.0));
      ScaleNumerator(s, 1.0 / std::sqrt(dc * nyquist));
      break;
    }
    case FilterResponse::Bandpass:  // zeros at z = 1 and z = -1, unit gain at the centre
      s.b0 = 1;
      s.b1 = 0;
      s.b2 = -1;
      ScaleNumerator(s, 1.0 / std::abs(SectionResponse(s, std::polar(1.0, centreAngle))));
      break;
  }
}

}  // namespace

std::string ButterworthSettingsError(const ButterworthSettings& s) {
  if (!std::isfinite(s.sampleRate) || s.sampleRate <= 0) {
    return "the sample rate must be a positive number";
  }
  if (s.order < 1 || s.order > kMaxButterworthOrder) {
    return "the order must be 1 to " + std::to_string(kMaxButterworthOrder);
  }
  const double nyquist = s.sampleRate / 2;
  if (!std::isfinite(s.frequency1) || s.frequency1 <= 0 || s.frequency1 >= nyquist) {
    return "the first frequency must lie between 0 and half the sample rate";
  }
  if (IsBand(s.response) &&
      (!std::isfinite(s.frequency2) || s.frequency2 <= s.frequency1 || s.frequency2 >= nyquist)) {
    return "the second frequency must lie between the first and half the sample rate";
  }
  return {};
}

std::optional<SectionCascade> DesignButterworth(const ButterworthSettings& settings) {
  if (!ButterworthSettingsError(settings).empty()) {
    return std::nullopt;
  }
  const int n = settings.order;
  const FilterResponse response = settings.response;
  const double w1 = Prewarp(settings.frequency1, settings.sampleRate);
  SectionCascade cascade;
  cascade.order = IsBand(response) ? 2 * n : n;

  auto add = [&](Complex z1, Complex z2, bool firstOrder, double centreAngle) {
    Biquad section = SectionWithPoles(z1, z2);
    SetZerosAndGain(section, response, centreAngle, firstOrder);
    cascade.sections[cascade.count++] = section;
  };

  if (!IsBand(response)) {
    // One section per conjugate pair of the prototype, a first-order one for its real pole.
    for (int k = 0; k < n / 2; ++k) {
      const Complex p = PrototypePole(n, k);
      const Complex s = response == FilterResponse::Lowpass ? w1 * p : w1 / p;
      const Complex z = Bilinear(s);
      add(z, std::conj(z), false, 0);
    }
    if (n % 2 == 1) {  // the prototype's pole at -1 maps to -w1 for both responses
      add(Bilinear(-w1), 0.0, true, 0);
    }
    return cascade;
  }

  const double w2 = Prewarp(settings.frequency2, settings.sampleRate);
  const double w0 = std::sqrt(w1 * w2);
  const double halfWidth = (w2 - w1) / 2;
  const double centreAngle = 2.0 * std::atan(w0 / 2.0);
  // Each prototype pole p becomes the two roots of s^2 - 2cs + w0^2, where c is
  // p times half the width (band-pass) or half the width over p (band-stop).
  auto roots = [&](Complex p) {
    const Complex c = response == FilterResponse::Bandpass ? p * halfWidth : halfWidth / p;
    const Complex d = std::sqrt(c * c - w0 * w0);
    return std::pair{c + d, c - d};
  };
  for (int k = 0; k < n / 2; ++k) {
    const auto [s1, s2] = roots(PrototypePole(n, k));
    const Complex z1 = Bilinear(s1), z2 = Bilinear(s2);
    add(z1, std::conj(z1), false, centreAngle);
    add(z2, std::conj(z2), false, centreAngle);
  }
  if (n % 2 == 1) {
    const auto [s1, s2] = roots(Complex(-1.0, 0.0));
    add(Bilinear(s1), Bilinear(s2), false, centreAngle);
  }
  return cascade;
}

TransferPolynomials ExpandSections(const SectionCascade& cascade) {
  TransferPolynomials result{{1.0}, {1.0}};
  auto multiply = [](std::vector<double>& poly, double c0, double c1, double c2) {
    std::vector<double> product(poly.size() + 2, 0.0);
    for (size_t i = 0; i < poly.size(); ++i) {
      product[i] += poly[i] * c0;
      product[i + 1] += poly[i] * c1;
      product[i + 2] += poly[i] * c2;
    }
    poly = std::move(product);
  };
  for (int i = 0; i < cascade.count; ++i) {
    const Biquad& s = cascade.sections[i];
    multiply(result.b, s.b0, s.b1, s.b2);
    multiply(result.a, 1.0, s.a1, s.a2);
  }
  // First-order sections leave a zero coefficient beyond the equation's order.
  result.b.resize(cascade.order + 1);
  result.a.resize(cascade.order + 1);
  return result;
}

std::complex<double> FrequencyResponse(const SectionCascade& cascade, double frequency,
                                       double sampleRate) {
  const Complex z = std::polar(1.0, 2.0 * std::numbers::pi * frequency / sampleRate);
  Complex h = 1.0;
  for (int i = 0; i < cascade.count; ++i) {
    h *= SectionResponse(cascade.sections[i], z);
  }
  return h;
}

}  // namespace velmora
