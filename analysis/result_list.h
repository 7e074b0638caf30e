#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Reading the HRV result list of CalcHRVIndices back by key.

struct TResultLine {
  std::string Key;
  std::string Value;
};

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
