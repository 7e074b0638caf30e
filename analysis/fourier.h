#pragma once

#include <mutex>
#include <span>

namespace velmora {

// FFTW's planner keeps process-wide tables and is not reentrant: only executing a
// plan may run concurrently, so every creation and destruction of a plan holds this.
std::mutex& FftwPlannerMutex();

// Power spectrum of an interval series with its mean removed.
// X holds the N samples and is overwritten by the Hann-windowed samples (gain 1.633).
// P receives the M = N / 2 line powers in ms^2: line k stands for the frequency
// k / (N * sample spacing); P[k] = |DFT(x)[k]|^2 * 2 / N^2, with line 0 halved.
// Returns M, or 0 (writing nothing) when P holds fewer than M values.
// Any N is allowed; the transform is a fast one, so a few thousand lines cost
// microseconds. Safe to call from several threads at once.
int CalcSpectrum(std::span<float> X, std::span<float> P);

// The Hann window with gain 1.633 applied in place, as CalcSpectrum does first.
// w = 2 pi / N and each angle w * n are taken as 32-bit floats.
void ApplyHannWindow(std::span<float> X);

}  // namespace velmora
