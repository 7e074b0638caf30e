#pragma once

// The standard HRV indices of the field, computed beside the program's own result list
// on the same kept intervals (beats not flagged bad, artefacts and their neighbours
// dropped). Every value is computed in double precision.
//
// Definitions (the reference script tests/analysis/fixtures/standard/make_fixtures.py
// computes the same ones with numpy/scipy):
// - Time domain on RR[0..N-1] (ms) and d[i] = RR[i+1] - RR[i]: SDNN and SDSD are sample
//   standard deviations (divisor N-1); RMSSD = sqrt(mean d^2); NN50 counts |d| > the
//   threshold (50 ms by default), pNN50 = NN50 / (N-1) * 100.
// - HRV triangular index: N / the largest count of a histogram of bins 1/128 s wide
//   starting at 0 ms. TINN: (M - N) x 1/128 s for the triangle on the bin numbers that
//   is 0 up to bin N and from bin M on, peaks at the mode bin X (lowest on a tie) with
//   its count, and fits the histogram best in least squares, each side fitted on its
//   own (N from one below the first bin, M up to one past the last; the first best
//   wins). Left out when the histogram spans more than 2048 bins.
// - Spectrum: the beat at the end of each interval is placed at the running sum of the
//   kept intervals, so a removed interval closes up like in the result list. Optionally
//   the series is detrended by smoothness priors first (RR - (I + l^2 D2'D2)^-1 RR,
//   D2 the second difference). A not-a-knot cubic spline through (time s, RR ms) is
//   sampled at 4 Hz from the first beat on. Welch: Hann (periodic) segments of 300 s
//   (1200 samples) with 50 % overlap, each segment's mean removed, one-sided density in
//   ms^2/Hz; a shorter series is one segment. Lomb-Scargle (on the unresampled, centred
//   series; grid step min(0.001 Hz, 1 / duration) up to 0.4 Hz) is scaled to the same
//   density: 2 * duration / N times the classical periodogram. A series longer than
//   a week has no spectra.
// - Band powers are sums of density x bin width over the bins with VLF 0 < f < 0.04,
//   LF 0.04 <= f < 0.15, HF 0.15 <= f < 0.4 Hz (the 0 Hz bin, the mean, is in no band).
//   Total = VLF + LF + HF; relative = band / total * 100; normalised = band / (LF + HF)
//   * 100; log = natural log of the power in ms^2; peaks are the frequency of the
//   largest density in a band (the lowest frequency on a tie).
// - Poincare: SD1 = SDSD / sqrt 2, SD2 = sqrt(2 SDNN^2 - SD1^2).
// - Sample entropy: m = 2, r = 0.2 x SDNN; the N - m templates of length m + 1 are
//   compared in the maximum norm (distance <= r), A and B count the pairs matching in
//   m + 1 and m points; SampEn = -ln(A / B).
// - DFA: y = running sum of RR - mean; for each box size n the series is cut from the
//   start into whole boxes of n beats, a least-squares line is removed in each box and
//   F(n) is the root mean square of what is left. alpha1 and alpha2 are the slopes of
//   log10 F against log10 n over n = 4..12 and n = 13..64 (sizes with a whole box).
//
// A value that is not defined for the series (too short, a zero denominator) is empty.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

struct TStandardOptions {
  double NNThreshold = 50.0;        // ms, for NN50 and pNN50
  bool SmoothnessPriors = false;    // detrend before the spectrum
  double SmoothnessLambda = 500.0;  // regularisation of the smoothness priors detrend
};

// One spectrum: density in ms^2/Hz at each frequency (Hz), ascending.
struct TStandardSpectrum {
  std::vector<double> Frequency;
  std::vector<double> Density;
};

// Band powers and what follows from them.
struct TStandardBands {
  std::optional<double> VLF, LF, HF, Total;  // ms^2
  std::optional<double> VLFPercent, LFPercent, HFPercent;
  std::optional<double> LFnu, HFnu;            // normalised units
  std::optional<double> LogVLF, LogLF, LogHF;  // ln(ms^2)
  std::optional<double> LFHF;
  std::optional<double> VLFPeak, LFPeak, HFPeak;  // Hz
};

// F(n) of the detrended fluctuation analysis at each box size n with a whole box.
struct TDfaCurve {
  std::vector<int> BoxSize;
  std::vector<double> Fluctuation;
};

struct TStandardIndices {
  int N = 0;  // kept intervals
  std::optional<double> MeanNN, SDNN, MeanHR, RMSSD, SDSD, NN50, PNN50;
  std::optional<double> TriangularIndex, TINN;
  TStandardBands Welch;
  TStandardBands LombScargle;
  std::optional<double> SD1, SD2, SD2SD1;
  std::optional<double> SampleEntropy;
  std::optional<double> DFAAlpha1, DFAAlpha2;
  // What a window plots: both spectra and the DFA curve (the Poincare points are the
  // series itself, Intervals).
  std::vector<double> Intervals;
  TStandardSpectrum WelchSpectrum;
  TStandardSpectrum LombScargleSpectrum;
  TDfaCurve Dfa;
};

// The indices of an interval series (ms), taken as it is.
TStandardIndices CalcStandardIndices(std::span<const double> Intervals,
                                     const TStandardOptions& Options = {});

// The indices of a recording's beats on the intervals that CalcHRVIndices analyses.
TStandardIndices CalcStandardIndices(std::span<const TRRData> RRList,
                                     const TStandardOptions& Options = {});

// "key=value" lines (CR LF) in a fixed order, keys as in StandardKeys(); values with
// "." and up to 6 significant digits; an undefined value leaves its line out.
std::string FormatStandardList(const TStandardIndices& Indices);

// Every key FormatStandardList can write, in order: NN, MEAN_NN, SDNN_STD, ... DFA_ALPHA2.
// Keys that the result list or the report placeholders already use for an index of
// their own carry "_STD" (SDNN_STD, RMSSD_STD, LF_STD, LFHF_STD ...).
const std::vector<std::string>& StandardKeys();

// The value FormatStandardList writes under Key (unrounded); empty for an undefined value
// or a key that is not one of StandardKeys().
std::optional<double> StandardValue(const TStandardIndices& Indices, std::string_view Key);

}  // namespace velmora
