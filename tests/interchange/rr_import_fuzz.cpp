// Any bytes as an RR file: a result or an error naming a line, never a crash; what
// comes back obeys the parser's promises.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "interchange/rr_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  velmora::TRRImportOptions options;
  if (size > 0) {
    // The first byte picks the options, so every branch of them gets explored.
    options.Unit = static_cast<velmora::TRRUnit>(data[0] % 3);
    if (data[0] & 0x4) {
      options.Column = "rr";
    }
    if (data[0] & 0x8) {
      options.TimeColumn = "time";
    }
  }
  velmora::TRRImport import;
  velmora::TRRImportError error;
  if (!velmora::ParseRRImport(bytes, options, import, error)) {
    if (error.Message.empty() || error.Line < 0) {
      std::abort();
    }
    return 0;
  }
  for (double v : import.Intervals) {
    if (!(v > 0.0 && v <= 65535.0)) {
      std::abort();
    }
  }
  if (!import.BeatTimes.empty() && import.BeatTimes.size() != import.Intervals.size()) {
    std::abort();
  }
  const velmora::TRRList beats = velmora::ImportedBeats(import);
  for (std::size_t i = 1; i < beats.size(); ++i) {
    if (!(beats[i].Rtime > beats[i - 1].Rtime)) {
      std::abort();
    }
  }
  return 0;
}
