#include "analysis/result_list.h"

#include <algorithm>

#include "analysis/result_keys.h"

namespace velmora {

std::vector<TResultLine> SplitResultList(std::string_view Result) {
  std::vector<TResultLine> lines;
  while (!Result.empty()) {
    const std::size_t end = std::min(Result.find('\n'), Result.size());
    std::string_view line = Result.substr(0, end);
    Result.remove_prefix(std::min(end + 1, Result.size()));
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      lines.push_back({std::string(line), {}});
    } else {
      lines.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
    }
  }
  return lines;
}

std::optional<std::string> ResultValue(std::string_view Result, std::string_view Key) {
  for (auto& line : SplitResultList(Result)) {
    if (line.Key == Key) {
      return std::move(line.Value);
    }
  }
  return std::nullopt;
}

bool IsSpectralLineKey(std::string_view Key) {
  if (Key.size() < 3 ||
      !(Key.starts_with(hrv_key::LineFrequency) || Key.starts_with(hrv_key::LinePower))) {
    return false;
  }
  return std::all_of(Key.begin() + 2, Key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::vector<std::string>& HRVScalarKeys() {
  // Built once; immutable afterwards (static initialisation is thread-safe).
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> list(kHRVStatisticalKeys.begin(), kHRVStatisticalKeys.end());
    for (int bin = 1; bin <= kHistogramBinCount; ++bin) {
      list.push_back(std::string(hrv_key::HistogramBin) + std::to_string(bin));
    }
    list.insert(list.end(), kHRVHistogramKeys.begin(), kHRVHistogramKeys.end());
    list.insert(list.end(), kHRVSpectralKeys.begin(), kHRVSpectralKeys.end());
    return list;
  }();
  return keys;
}

}  // namespace velmora
