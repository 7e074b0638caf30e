#pragma once

// Recordings as CSV for other programs: one row per beat, and the result lists as key and
// value. Comma separated, "." as decimal separator, LF line ends, UTF-8.

#include <string>
#include <string_view>

#include "analysis/rr_data.h"

namespace velmora {

// Flags IsYellow as the review does: an interval not excluded is suspicious when it
// differs by more than 20 % from the last interval before it that was not excluded.
void MarkSuspiciousIntervals(TRRList& beats);

// "time_s,rr_ms,excluded,suspicious" and one row per beat: its time (s, 3 decimals),
// the interval that begins at it (ms, 1 decimal; empty for the last beat) and its flags
// (0 or 1) as the beats carry them.
std::string BeatsCsv(const TRRList& beats);

// "key,value" and one row per line of each list ("key=value" lines), in order.
std::string ResultListsCsv(std::string_view resultList, std::string_view standardList);

}  // namespace velmora
