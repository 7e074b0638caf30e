#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include "analysis/fourier.h"
#include "analysis/standard_parts.h"

namespace velmora::standard {

namespace {

constexpr double kVLFLow = 0.0;
constexpr double kLFLow = 0.04;
constexpr double kHFLow = 0.15;
constexpr double kHFHigh = 0.4;

struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};

// Solves the tridiagonal system lower[i] x[i-1] + diag[i] x[i] + upper[i] x[i+1] = rhs[i]
// in place (rhs becomes x). The systems here need no pivoting (see the callers).
void SolveTridiagonal(std::vector<double>& lower, std::vector<double>& diag,
                      std::vector<double>& upper, std::vector<double>& rhs) {
  const std::size_t n = diag.size();
  for (std::size_t i = 1; i < n; ++i) {
    const double factor = lower[i] / diag[i - 1];
    diag[i] -= factor * upper[i - 1];
    rhs[i] -= factor * rhs[i - 1];
  }
  rhs[n - 1] /= diag[n - 1];
  for (std::size_t i = n - 1; i-- > 0;) {
    rhs[i] = (rhs[i] - upper[i] * rhs[i + 1]) / diag[i];
  }
}

}  // namespace

std::vector<double> SmoothnessPriorsDetrend(std::span<const double> rr, double lambda) {
  const std::size_t n = rr.size();
  std::vector<double> out(rr.begin(), rr.end());
  if (n < 3) {
    return out;
  }
  // (I + l^2 D2'D2) is symmetric, positive definite and pentadiagonal: bands a (main),
  // b (first off) and c (second off) of D2'D2 come from the stencil 1 -2 1.
  const double l2 = lambda * lambda;
  std::vector<double> a(n, 0.0), b(n, 0.0), c(n, 0.0);
  for (std::size_t r = 0; r + 2 < n; ++r) {  // row r of D2 touches r, r+1, r+2
    const double w[3] = {1.0, -2.0, 1.0};
    for (int p = 0; p < 3; ++p) {
      a[r + p] += w[p] * w[p];
      if (p < 2) {
        b[r + p] += w[p] * w[p + 1];
      }
    }
    c[r] += w[0] * w[2];
  }
  for (std::size_t i = 0; i < n; ++i) {
    a[i] = 1.0 + l2 * a[i];
    b[i] *= l2;
    c[i] *= l2;
  }
  // LDL' of the band matrix: L has a unit diagonal and two subdiagonals l1 and l2v.
  std::vector<double> d(n), l1(n, 0.0), l2v(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    double di = a[i];
    if (i >= 1) {
      di -= l1[i] * l1[i] * d[i - 1];
    }
    if (i >= 2) {
      di -= l2v[i] * l2v[i] * d[i - 2];
    }
    d[i] = di;
    if (i + 2 < n) {
      l2v[i + 2] = c[i] / di;
    }
    if (i + 1 < n) {
      double v = b[i];
      if (i >= 1) {
        v -= l2v[i + 1] * l1[i] * d[i - 1];
      }
      l1[i + 1] = v / di;
    }
  }
  // Forward, diagonal and backward substitution.
  std::vector<double> z(rr.begin(), rr.end());
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= 1) {
      z[i] -= l1[i] * z[i - 1];
    }
    if (i >= 2) {
      z[i] -= l2v[i] * z[i - 2];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    z[i] /= d[i];
  }
  for (std::size_t i = n; i-- > 0;) {
    if (i + 1 < n) {
      z[i] -= l1[i + 1] * z[i + 1];
    }
    if (i + 2 < n) {
      z[i] -= l2v[i + 2] * z[i + 2];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = rr[i] - z[i];
  }
  return out;
}

std::vector<double> SplineResample(std::span<const double> t, std::span<const double> y,
                                   double rate) {
  const std::size_t n = t.size();
  if (n < 4 || y.size() != n) {
    return {};
  }
  std::vector<double> dx(n - 1), slope(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    dx[i] = t[i + 1] - t[i];
    if (!(dx[i] > 0.0)) {
      return {};
    }
    slope[i] = (y[i + 1] - y[i]) / dx[i];
  }
  // First derivatives s at the knots; the end rows carry the not-a-knot condition
  // (the third derivative is continuous at the second and the second-to-last knot).
  // After eliminating the first row the system is diagonally dominant: no pivoting.
  std::vector<double> lower(n, 0.0), diag(n), upper(n, 0.0), s(n);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    lower[i] = dx[i];
    diag[i] = 2.0 * (dx[i - 1] + dx[i]);
    upper[i] = dx[i - 1];
    s[i] = 3.0 * (dx[i] * slope[i - 1] + dx[i - 1] * slope[i]);
  }
  {
    const double d = t[2] - t[0];
    diag[0] = dx[1];
    upper[0] = d;
    s[0] = ((dx[0] + 2.0 * d) * dx[1] * slope[0] + dx[0] * dx[0] * slope[1]) / d;
  }
  {
    const double d = t[n - 1] - t[n - 3];
    diag[n - 1] = dx[n - 3];
    lower[n - 1] = d;
    s[n - 1] =
        (dx[n - 2] * dx[n - 2] * slope[n - 3] + (2.0 * d + dx[n - 2]) * dx[n - 3] * slope[n - 2]) /
        d;
  }
  SolveTridiagonal(lower, diag, upper, s);

  const double span = t[n - 1] - t[0];
  const auto count = static_cast<std::size_t>(std::floor(span * rate)) + 1;
  std::vector<double> out(count);
  std::size_t piece = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double at = t[0] + static_cast<double>(k) / rate;
    while (piece + 2 < n && at >= t[piece + 1]) {
      ++piece;
    }
    const double h = at - t[piece];
    const double slant = (s[piece] + s[piece + 1] - 2.0 * slope[piece]) / dx[piece];
    const double c3 = slant / dx[piece];
    const double c2 = (slope[piece] - s[piece]) / dx[piece] - slant;
    out[k] = ((c3 * h + c2) * h + s[piece]) * h + y[piece];
  }
  return out;
}

TStandardSpectrum WelchDensity(std::span<const double> x, double rate, int segment) {
  TStandardSpectrum out;
  const auto total = static_cast<int>(x.size());
  const int length = std::min(segment, total);
  if (length < 2) {
    return out;
  }
  const int hop = length - length / 2;
  const int bins = length / 2 + 1;
  std::vector<double> window(static_cast<std::size_t>(length));
  double window_power = 0.0;
  for (int i = 0; i < length; ++i) {
    window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / length);
    window_power += window[i] * window[i];
  }
  std::unique_ptr<double, FftwFree> in(fftw_alloc_real(static_cast<std::size_t>(length)));
  std::unique_ptr<fftw_complex, FftwFree> spectrum(
      fftw_alloc_complex(static_cast<std::size_t>(bins)));
  if (!in || !spectrum) {
    return out;
  }
  fftw_plan plan = nullptr;
  {
    std::lock_guard lock(FftwPlannerMutex());
    plan = fftw_plan_dft_r2c_1d(length, in.get(), spectrum.get(), FFTW_ESTIMATE);
  }
  if (plan == nullptr) {
    return out;
  }
  std::vector<double> sum(static_cast<std::size_t>(bins), 0.0);
  int segments = 0;
  for (int start = 0; start + length <= total; start += hop) {
    double mean = 0.0;
    for (int i = 0; i < length; ++i) {
      mean += x[start + i];
    }
    mean /= length;
    for (int i = 0; i < length; ++i) {
      in.get()[i] = (x[start + i] - mean) * window[i];
    }
    fftw_execute(plan);
    for (int k = 0; k < bins; ++k) {
      const double re = spectrum.get()[k][0];
      const double im = spectrum.get()[k][1];
      sum[k] += re * re + im * im;
    }
    ++segments;
  }
  {
    std::lock_guard lock(FftwPlannerMutex());
    fftw_destroy_plan(plan);
  }
  const double scale = 1.0 / (rate * window_power * segments);
  out.Frequency.resize(static_cast<std::size_t>(bins));
  out.Density.resize(static_cast<std::size_t>(bins));
  for (int k = 0; k < bins; ++k) {
    // One-sided: every bin but 0 Hz and (for an even length) the Nyquist bin doubled.
    const bool single = k == 0 || (length % 2 == 0 && k == bins - 1);
    out.Frequency[k] = k * rate / length;
    out.Density[k] = sum[k] * scale * (single ? 1.0 : 2.0);
  }
  return out;
}

namespace {

// The smallest size >= n whose only prime factors are 2, 3, 5 and 7: FFTW's fast sizes.
std::size_t SmoothSize(std::size_t n) {
  for (;; ++n) {
    std::size_t rest = n;
    for (std::size_t p : {2, 3, 5, 7}) {
      while (rest % p == 0) {
        rest /= p;
      }
    }
    if (rest == 1) {
      return n;
    }
  }
}

// Sums F(k) = sum_j c_j e^(i k x_j) for the modes k = 0..Modes of every strength vector c
// at the positions x_j in [0, 2 pi): a non-uniform FFT by Gaussian gridding (spread onto
// a fine grid, one FFT, divide by the Gaussian's transform). About 1e-8 relative error
// for 8 points each side; the direct sums cost N x Modes sines and cosines.
std::vector<std::vector<std::complex<double>>> NonUniformSums(
    std::span<const double> x, const std::vector<std::span<const double>>& strengths,
    std::size_t modes) {
  constexpr int kSpread = 8;
  const double m = 2.0 * static_cast<double>(modes + 1);  // modes -M/2 .. M/2 cover 0..Modes
  const std::size_t grid = SmoothSize(static_cast<std::size_t>(2.0 * m));  // oversampled twice
  const double tau = std::numbers::pi * kSpread / (m * m * 2.0 * 1.5);
  const double h = 2.0 * std::numbers::pi / static_cast<double>(grid);
  double tail[kSpread + 1];
  for (int l = 0; l <= kSpread; ++l) {
    tail[l] = std::exp(-(l * h) * (l * h) / (4.0 * tau));
  }
  std::vector<std::vector<std::complex<double>>> out;
  std::unique_ptr<double, FftwFree> in(fftw_alloc_real(grid));
  std::unique_ptr<fftw_complex, FftwFree> spectrum(fftw_alloc_complex(grid / 2 + 1));
  if (!in || !spectrum) {
    return out;
  }
  fftw_plan plan = nullptr;
  {
    std::lock_guard lock(FftwPlannerMutex());
    plan = fftw_plan_dft_r2c_1d(static_cast<int>(grid), in.get(), spectrum.get(), FFTW_ESTIMATE);
  }
  if (plan == nullptr) {
    return out;
  }
  // Spread into grids padded by the kernel's reach on both sides, then fold the pads
  // over the ends: the grid is periodic, and no index needs a modulo in the hot loop.
  // The kernel's weights of a point serve every strength vector.
  const std::size_t count = strengths.size();
  std::vector<std::vector<double>> padded(count, std::vector<double>(grid + 2 * kSpread + 2, 0.0));
  double weight[2 * kSpread + 1];
  for (std::size_t j = 0; j < x.size(); ++j) {
    const auto nearest =
        static_cast<std::size_t>(std::min(std::floor(x[j] / h), static_cast<double>(grid - 1)));
    const double xi = x[j] - static_cast<double>(nearest) * h;
    // exp(-(xi - l h)^2 / 4 tau) = exp(-xi^2 / 4 tau) * exp(xi h / 2 tau)^l * tail[|l|].
    const double first = std::exp(-xi * xi / (4.0 * tau));
    const double up = std::exp(xi * h / (2.0 * tau));
    const double down = 1.0 / up;
    double rising = first, falling = first * down;
    weight[kSpread] = first;
    for (int l = 1; l <= kSpread; ++l) {
      rising *= up;
      weight[kSpread + l] = rising * tail[l];
      weight[kSpread - l] = falling * tail[l];
      falling *= down;
    }
    for (std::size_t v = 0; v < count; ++v) {
      const double strength = strengths[v][j];
      double* at = padded[v].data() + nearest;  // padded index of grid point nearest - kSpread
      for (int l = 0; l <= 2 * kSpread; ++l) {
        at[l] += strength * weight[l];
      }
    }
  }
  // The kernel's deconvolution at each mode, the same for every strength vector.
  std::vector<double> deconvolution(modes + 1);
  for (std::size_t k = 0; k <= modes; ++k) {
    const double kk = static_cast<double>(k);
    deconvolution[k] =
        std::sqrt(std::numbers::pi / tau) * std::exp(kk * kk * tau) / static_cast<double>(grid);
  }
  for (std::size_t v = 0; v < count; ++v) {
    const std::vector<double>& spread = padded[v];
    for (std::size_t i = 0; i < grid; ++i) {
      in.get()[i] = spread[kSpread + i];
    }
    for (std::size_t i = 0; i < kSpread; ++i) {
      in.get()[grid - kSpread + i] += spread[i];
    }
    for (std::size_t i = 0; i < kSpread + 2; ++i) {
      in.get()[i] += spread[kSpread + grid + i];
    }
    fftw_execute(plan);
    std::vector<std::complex<double>> sums(modes + 1);
    for (std::size_t k = 0; k <= modes; ++k) {
      // The forward transform has e^(-i k m h); the sums want e^(+i k x): conjugate.
      const std::complex<double> value(spectrum.get()[k][0], -spectrum.get()[k][1]);
      sums[k] = value * deconvolution[k];
    }
    out.push_back(std::move(sums));
  }
  {
    std::lock_guard lock(FftwPlannerMutex());
    fftw_destroy_plan(plan);
  }
  return out;
}

}  // namespace

TStandardSpectrum LombScargleDensity(std::span<const double> t, std::span<const double> value) {
  TStandardSpectrum out;
  const std::size_t n = t.size();
  if (n < 2 || value.size() != n) {
    return out;
  }
  const double duration = t[n - 1] - t[0];
  if (!(duration > 0.0)) {
    return out;
  }
  double mean = 0.0;
  for (double v : value) {
    mean += v;
  }
  mean /= static_cast<double>(n);
  const double step = std::min(0.001, 1.0 / duration);
  const auto lines = static_cast<std::size_t>(std::ceil(kHFHigh / step)) - 1;
  // Every grid frequency is a multiple of the step, so e^(i 2 pi k step t) only needs
  // t modulo 1 / step: positions on a circle, the sums of a non-uniform FFT. The
  // orthogonalising shift needs the sums at twice each frequency as well.
  std::vector<double> x(n), y(n), ones(n, 1.0);
  for (std::size_t j = 0; j < n; ++j) {
    const double turns = step * (t[j] - t[0]);
    x[j] = 2.0 * std::numbers::pi * (turns - std::floor(turns));
    y[j] = value[j] - mean;
  }
  const auto sums =
      NonUniformSums(x, {std::span<const double>(y), std::span<const double>(ones)}, 2 * lines);
  if (sums.size() != 2) {
    return out;
  }
  out.Frequency.resize(lines);
  out.Density.resize(lines);
  const double scale = 2.0 * duration / static_cast<double>(n);
  for (std::size_t k = 0; k < lines; ++k) {
    const std::complex<double> first = sums[0][k + 1];         // sum y e^(i w t)
    const std::complex<double> second = sums[1][2 * (k + 1)];  // sum e^(i 2 w t)
    const double yc = first.real();
    const double ys = first.imag();
    const double cc = 0.5 * (static_cast<double>(n) + second.real());
    const double ss = static_cast<double>(n) - cc;
    const double cs = 0.5 * second.imag();
    // The time shift tau that makes the sine and cosine terms orthogonal.
    const double two_wt = std::atan2(2.0 * cs, cc - ss);
    const double ct = std::cos(two_wt / 2.0);
    const double st = std::sin(two_wt / 2.0);
    const double c_sum = ct * yc + st * ys;
    const double s_sum = ct * ys - st * yc;
    const double c_norm = ct * ct * cc + 2.0 * ct * st * cs + st * st * ss;
    const double s_norm = ct * ct * ss - 2.0 * ct * st * cs + st * st * cc;
    double power = 0.0;
    if (c_norm > 0.0) {
      power += c_sum * c_sum / c_norm;
    }
    if (s_norm > 0.0) {
      power += s_sum * s_sum / s_norm;
    }
    out.Frequency[k] = static_cast<double>(k + 1) * step;
    out.Density[k] = 0.5 * power * scale;
  }
  return out;
}

TStandardBands BandPowers(const TStandardSpectrum& spectrum) {
  TStandardBands out;
  const std::size_t n = spectrum.Frequency.size();
  if (n < 2) {
    return out;
  }
  const double width = spectrum.Frequency[1] - spectrum.Frequency[0];
  double power[3] = {0.0, 0.0, 0.0};
  double peak_density[3] = {-1.0, -1.0, -1.0};
  std::optional<double> peak[3];
  for (std::size_t k = 0; k < n; ++k) {
    const double f = spectrum.Frequency[k];
    int band = -1;
    if (f > kVLFLow && f < kLFLow) {
      band = 0;
    } else if (f >= kLFLow && f < kHFLow) {
      band = 1;
    } else if (f >= kHFLow && f < kHFHigh) {
      band = 2;
    }
    if (band < 0) {
      continue;
    }
    power[band] += spectrum.Density[k] * width;
    if (spectrum.Density[k] > peak_density[band]) {
      peak_density[band] = spectrum.Density[k];
      peak[band] = f;
    }
  }
  out.VLF = power[0];
  out.LF = power[1];
  out.HF = power[2];
  out.Total = power[0] + power[1] + power[2];
  out.VLFPeak = peak[0];
  out.LFPeak = peak[1];
  out.HFPeak = peak[2];
  if (*out.Total > 0.0) {
    out.VLFPercent = 100.0 * power[0] / *out.Total;
    out.LFPercent = 100.0 * power[1] / *out.Total;
    out.HFPercent = 100.0 * power[2] / *out.Total;
  }
  if (power[1] + power[2] > 0.0) {
    out.LFnu = 100.0 * power[1] / (power[1] + power[2]);
    out.HFnu = 100.0 * power[2] / (power[1] + power[2]);
  }
  if (power[0] > 0.0) {
    out.LogVLF = std::log(power[0]);
  }
  if (power[1] > 0.0) {
    out.LogLF = std::log(power[1]);
  }
  if (power[2] > 0.0) {
    out.LogHF = std::log(power[2]);
    out.LFHF = power[1] / power[2];
  }
  return out;
}

}  // namespace velmora::standard
