// libFuzzer: the breathing record of a paced stage and the step syntax of velmora-hrv. A
// record that parses formats to text that parses to the same record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/breathing_table.h"
#include "examination/breathing_record.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  velmora::TBreathingRecord record;
  std::string error;
  if (velmora::ParseBreathingRecord(text, record, error)) {
    velmora::TBreathingRecord again;
    Check(velmora::ParseBreathingRecord(velmora::FormatBreathingRecord(record), again, error));
    Check(again.Pacer == record.Pacer && again.Steps.size() == record.Steps.size() &&
          again.ChosenRate == record.ChosenRate);
  }
  velmora::TBreathingStep step;
  if (velmora::ParseBreathingStep(text, step, error))
    Check(step.End > step.Start);
  return 0;
}
