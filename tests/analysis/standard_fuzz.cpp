// Any interval series (the bytes as doubles) through the standard indices: defined
// values or empty ones, never a crash, a hang or undefined behaviour.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/standard_indices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 8 * 4096) {
    return 0;
  }
  velmora::TStandardOptions options;
  options.SmoothnessPriors = (data[0] & 1) != 0;
  std::vector<double> intervals((size - 1) / 8);
  if (!intervals.empty()) {
    std::memcpy(intervals.data(), data + 1, intervals.size() * 8);
  }
  const velmora::TStandardIndices indices =
      velmora::CalcStandardIndices(std::span<const double>(intervals), options);
  const std::string list = velmora::FormatStandardList(indices);
  if (list.find("nan") != std::string::npos || list.find("inf") != std::string::npos) {
    std::abort();
  }
  return 0;
}
