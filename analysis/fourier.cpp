#include "analysis/fourier.h"

#include <fftw3.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

namespace velmora {

namespace {

struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};

struct PlanDestroy {
  void operator()(fftw_plan plan) const {
    std::lock_guard lock(FftwPlannerMutex());
    fftw_destroy_plan(plan);
  }
};

using Plan = std::unique_ptr<std::remove_pointer_t<fftw_plan>, PlanDestroy>;

}  // namespace

std::mutex& FftwPlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

void ApplyHannWindow(std::span<float> X) {
  const auto n_samples = X.size();
  if (n_samples == 0) {
    return;
  }
  const float w = static_cast<float>(2.0 * std::numbers::pi / static_cast<double>(n_samples));
  for (std::size_t n = 0; n < n_samples; ++n) {
    const float angle = w * static_cast<float>(n);
    const double window = 1.633 * (0.5 - 0.5 * std::cos(static_cast<double>(angle)));
    X[n] = static_cast<float>(X[n] * window);
  }
}

int CalcSpectrum(std::span<float> X, std::span<float> P) {
  const std::size_t n_samples = X.size();
  const std::size_t lines = n_samples / 2;
  if (P.size() < lines) {
    return 0;
  }
  ApplyHannWindow(X);
  if (lines == 0) {
    return 0;
  }
  // Real-to-complex transform of the windowed series: out[k] = sum x[n] e^(-2 pi i k n / N),
  // so Re and Im are the cosine sum and the negated sine sum of the direct evaluation.
  const int n = static_cast<int>(n_samples);
  std::unique_ptr<double, FftwFree> in(fftw_alloc_real(n_samples));
  std::unique_ptr<fftw_complex, FftwFree> out(fftw_alloc_complex(n_samples / 2 + 1));
  if (!in || !out) {
    return 0;
  }
  Plan plan;
  {
    std::lock_guard lock(FftwPlannerMutex());
    // FFTW_ESTIMATE plans without touching the arrays and in well under a millisecond.
    plan.reset(fftw_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE));
  }
  if (!plan) {
    return 0;
  }
  for (std::size_t i = 0; i < n_samples; ++i) {
    in.get()[i] = X[i];
  }
  fftw_execute(plan.get());
  const double norm = 2.0 / (static_cast<double>(n_samples) * static_cast<double>(n_samples));
  for (std::size_t k = 0; k < lines; ++k) {
    const double re = out.get()[k][0];
    const double im = out.get()[k][1];
    P[k] = static_cast<float>((re * re + im * im) * norm);
  }
  P[0] /= 2.0f;
  return static_cast<int>(lines);
}

}  // namespace velmora
