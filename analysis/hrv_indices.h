#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

// The single line that replaces the whole result list when fewer than three intervals
// survive the preparation (UTF-8).
inline constexpr const char* kHRVSmallSampleError = "Error=Маленькая выборка";

// Builds the HRV result list of a recording: lines "key=value" separated by CR LF in
// the fixed order of analysis/result_keys.h (N ... RMax/Rmin, H1..H28, Moda ... VPR,
// FF0, FA0, ..., HF ... IC). Every index is a 32-bit float and running sums are
// accumulated in that width. Intervals beginning at an IsBad beat are left out;
// intervals outside 300..1700 ms are dropped together with their neighbours.
// Result is replaced. Too few intervals give kHRVSmallSampleError alone (no line end);
// a spectrum without power ends the list after TP.
// LF/HF is written as 0 when HF is 0: the ratio is undefined there, and 0 is how the
// list already writes the normalised powers when their denominator vanishes.
// Pure function of its input; safe to call from any thread.
void CalcHRVIndices(std::span<const TRRData> RRList, std::string& Result);

// The series CalcHRVIndices analyses, in ms: the intervals of the beats not flagged
// IsBad, then without the intervals outside 300..1700 ms and their neighbours.
std::vector<float> AnalysedSeries(std::span<const TRRData> RRList);

}  // namespace velmora
