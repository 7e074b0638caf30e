#pragma once

#include <span>

namespace velmora::testing {

// The spectrum evaluated directly, line by line, entirely in 32-bit floats: w = 2 pi / N,
// Hann window with gain 1.633, theta = k * w, every angle n * theta rounded to a float
// before cos and sin, P[k] = (Re^2 + Im^2) * 2 / N^2 and P[0] halved. Cost N * N / 2.
// The reference that the fast transform of the product is checked and timed against.
int DirectSpectrum32(std::span<float> X, std::span<float> P);

}  // namespace velmora::testing
