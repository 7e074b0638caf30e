#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/hrv_result.h"

namespace velmora {

// The HRV result as text, the "key=value" list: made where a file, a tool's output or a
// template wants it, and read back by key where such text comes in.

// The single line that replaces the whole result list when fewer than three intervals
// survive the preparation (UTF-8).
inline constexpr const char* kHRVSmallSampleError = "Error=Маленькая выборка";
// Its value: the text a table shows in its Error column.
inline constexpr std::string_view kHRVSmallSampleText = "Маленькая выборка";

struct TResultLine {
  std::string Key;
  std::string Value;
};

// The list of a result, lines "key=value" separated by CR LF in the fixed order of
// analysis/result_keys.h (N ... RMax/Rmin, H1..H28, Moda ... VPR, FF0, FA0, ..., HF ... IC),
// each value in FormatIndexValue's format (N as a whole number). A too short result is
// kHRVSmallSampleError alone (no line end); a spectrum without power ends the list after TP.
std::string FormatHRVResult(const THRVResult& Result);

// The same list as lines (key and value text), without the line ends.
std::vector<TResultLine> HRVResultLines(const THRVResult& Result);

// The text of one index as the list writes it; empty when the list has no such line.
std::string HRVValueText(const THRVResult& Result, THRVIndex Index);

// A result read back from its list (a list written by FormatHRVResult, or by hand in a
// test): the values of the lines that parse, in the list's number format; a list without
// any index is TooShort. The text keeps what the user reads, not every float: a value a
// little above 1 is written "1.0" and comes back as 1.
THRVResult ParseHRVResult(std::string_view List);

// The lines of a result list in order; CR LF and LF both end a line, empty lines are
// skipped and a line without "=" becomes a key with an empty value.
std::vector<TResultLine> SplitResultList(std::string_view Result);

// The value of the first line with Key (keys are case-sensitive); none when absent.
std::optional<std::string> ResultValue(std::string_view Result, std::string_view Key);

// True for the per-line spectrum keys "FF<k>" and "FA<k>".
bool IsSpectralLineKey(std::string_view Key);

// Every key of a complete result list that is not a spectral line, in list order:
// N ... VPR with H1 ... H28, then HF ... IC.
const std::vector<std::string>& HRVScalarKeys();

}  // namespace velmora
