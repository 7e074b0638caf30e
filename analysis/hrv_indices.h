#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/hrv_result.h"
#include "analysis/result_list.h"
#include "analysis/rr_data.h"

namespace velmora {

// The HRV indices of a recording as values (see THRVResult). Every index is a 32-bit float
// and running sums are accumulated in that width. Intervals beginning at an IsBad beat are
// left out; intervals outside 300..1700 ms are dropped together with their neighbours.
// Fewer than three intervals give a TooShort result; a spectrum without power has no
// shares (%HF ... IC). LF/HF is 0 when HF is 0: the ratio is undefined there, and 0 is how
// the normalised powers read when their denominator vanishes.
// Pure function of its input; safe to call from any thread.
THRVResult CalcHRVResult(std::span<const TRRData> RRList);

// The same as the result list's text, for files and tools: FormatHRVResult of the above.
// Result is replaced.
void CalcHRVIndices(std::span<const TRRData> RRList, std::string& Result);

// The series CalcHRVResult analyses, in ms: the intervals of the beats not flagged
// IsBad, then without the intervals outside 300..1700 ms and their neighbours.
std::vector<float> AnalysedSeries(std::span<const TRRData> RRList);

}  // namespace velmora
