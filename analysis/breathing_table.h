#pragma once

// The text of the coherence curve and of the resonance table as velmora-hrv prints them
// (comma-separated, "." decimals, one header row), and the step syntax it reads.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "analysis/coherence.h"
#include "analysis/resonance.h"

namespace velmora {

// "START-END@RATE": seconds from the recording's start and breaths per minute, e.g.
// "0-120@6.5". False with the reason in error for anything else.
bool ParseBreathingStep(std::string_view text, TBreathingStep& step, std::string& error);

// time_s,ratio rows, then the time spent in each level and the mean.
void WriteCoherenceTable(std::ostream& out, std::span<const TCoherencePoint> curve,
                         const TCoherenceThresholds& thresholds);

// One row per step, then "recommended,RATE" (empty when no step qualifies).
void WriteResonanceTable(std::ostream& out, const TResonanceResult& result);

}  // namespace velmora
