#pragma once

// Reading RR intervals that other programs wrote: a plain list (one interval per line,
// in ms or in s) or a table with a header row naming its columns (comma, semicolon or
// tab separated), of which one holds the intervals and another may hold the beat times.
// Bytes in, values or an error naming the line out; nothing touches the disk.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

enum class TRRUnit { Auto, Milliseconds, Seconds };

struct TRRImportOptions {
  TRRUnit Unit = TRRUnit::Auto;  // Auto: from the column name ("rr_s", "RR (ms)"), else the values
  std::string Column;            // the interval column of a table; empty: the first named like one
  std::string TimeColumn;        // the beat-time column (s); empty: one named "time...", "t" or
                                 // "Время...", if any
};

struct TRRImport {
  std::vector<double> Intervals;  // ms, in file order
  std::vector<double> BeatTimes;  // s, the beat ending each interval; empty without a time column
  // The program's own beat table ("time_s,rr_ms,excluded,suspicious"): per interval whether
  // it was excluded from analysis; empty for other files.
  std::vector<bool> Excluded;
  TRRUnit Unit = TRRUnit::Milliseconds;  // of the file's intervals: as given or as detected
  bool Table = false;                    // a table with a header row
  std::string Column, TimeColumn;        // the columns used, as the header names them
};

struct TRRImportError {
  long Line = 0;  // 1-based line of the file; 0 when the file as a whole is at fault
  std::string Message;
};

// The program's own beat table (header "time_s,rr_ms,excluded,suspicious") is read as it
// was written: each row's time is a beat, its interval begins there, the last row may
// leave the interval empty, and the excluded column is kept.
// Accepted: a UTF-8 byte-order mark; LF, CR LF or CR line ends; blank lines and lines
// starting with "#" anywhere; "." as decimal separator, and "," in a plain list or a
// table separated by semicolons or tabs. The unit is seconds when the median interval
// is below 10, else milliseconds. Every interval must lie in (0, 65535] ms; beat times
// must lie in 0 .. 10^7 s and rise. At most kMaxImportLines lines.
inline constexpr long kMaxImportLines = 2'000'000;
bool ParseRRImport(std::string_view bytes, const TRRImportOptions& options, TRRImport& result,
                   TRRImportError& error);

// The column names of a table's header row exactly as ParseRRImport reads them (the first
// line that is neither blank nor a "#" comment, when it holds a letter); empty for a plain
// list. Choosing one of them by name always finds it.
std::vector<std::string> RRImportColumns(std::string_view bytes);

// The beats of an import, the first at 0: with beat times, a first beat the first interval
// before the first beat time, then one at each given beat time, all moved so that the
// first is at 0; without beat times each next beat an interval after the one before.
TRRList ImportedBeats(const TRRImport& import);

// "line 12: ..." or the message alone.
std::string DescribeImportError(const TRRImportError& error);

}  // namespace velmora
