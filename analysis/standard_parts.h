#pragma once

// The pieces of the standard indices, one per method, for CalcStandardIndices and for
// the tests that check each against its reference (definitions in standard_indices.h).

#include <optional>
#include <span>
#include <vector>

#include "analysis/standard_indices.h"

namespace velmora::standard {

inline constexpr double kResampleHz = 4.0;
inline constexpr int kWelchSegment = 1200;  // 300 s at 4 Hz

// SDNN ... pNN50, the triangular index, TINN, SD1 and SD2 into Out (N >= 2 needed for
// most; each value stays empty where it is not defined).
void TimeDomain(std::span<const double> RR, double NNThreshold, TStandardIndices& Out);

// RR - (I + lambda^2 D2'D2)^-1 RR; the series itself when shorter than 3.
std::vector<double> SmoothnessPriorsDetrend(std::span<const double> RR, double Lambda);

// Not-a-knot cubic spline through (Time, Value) (Time strictly ascending, at least four
// points) sampled at Time[0] + k / Rate up to the last time; empty otherwise.
std::vector<double> SplineResample(std::span<const double> Time, std::span<const double> Value,
                                   double Rate);

// Welch's averaged periodogram (density) of evenly sampled values.
TStandardSpectrum WelchDensity(std::span<const double> Samples, double Rate, int Segment);

// Lomb-Scargle density of Value (centred here) at Time (s).
TStandardSpectrum LombScargleDensity(std::span<const double> Time, std::span<const double> Value);

TStandardBands BandPowers(const TStandardSpectrum& Spectrum);

// -ln(A / B) with templates of M + 1 points and tolerance R; empty when A or B is 0
// (and for M other than 2, the only one the indices use).
std::optional<double> SampleEntropy(std::span<const double> Series, int M, double R);

// F(n) for n = MinBox..MaxBox where the series holds at least one whole box.
TDfaCurve DfaCurve(std::span<const double> Series, int MinBox, int MaxBox);

// Slope of log10 F against log10 n over the sizes From..To of the curve (two needed).
std::optional<double> DfaAlpha(const TDfaCurve& Curve, int From, int To);

}  // namespace velmora::standard
