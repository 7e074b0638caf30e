// Any interval series (the bytes as doubles) through the artefact classifier and the
// correction: every artefact names an interval of the series, every edit a beat of the
// list it applies to; never a crash, a hang or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/artefact_classifier.h"
#include "analysis/artefact_correction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 8 * 4096) {
    return 0;
  }
  std::vector<double> values((size - 1) / 8);
  if (!values.empty()) {
    std::memcpy(values.data(), data + 1, values.size() * 8);
  }
  const int mode = data[0] % (velmora::kThresholdLevels + 1);
  velmora::TArtefactMethod method;
  if (mode > 0) {
    method.Threshold = static_cast<velmora::TThresholdLevel>(mode - 1);
  }
  const auto artefacts = method.Threshold ? velmora::ThresholdArtefacts(values, *method.Threshold)
                                          : velmora::ClassifyArtefacts(values);
  for (const auto& artefact : artefacts) {
    if (artefact.Interval >= values.size()) {
      std::abort();
    }
  }
  // The same values as beat times (what the review hands over need not be sorted when a
  // file was damaged).
  const auto correction = velmora::CorrectArtefacts(values, method);
  std::size_t beats = values.size();
  for (const auto& edit : correction.Edits) {
    if (edit.Kind == velmora::TBeatEditKind::Insert ? edit.Beat > beats : edit.Beat >= beats) {
      std::abort();
    }
    beats += edit.Kind == velmora::TBeatEditKind::Insert   ? 1
             : edit.Kind == velmora::TBeatEditKind::Delete ? static_cast<std::size_t>(-1)
                                                           : 0;
  }
  if (beats != correction.Times.size()) {
    std::abort();
  }
  velmora::TRRList list(values.size());
  if (velmora::ApplyBeatEdits(list, correction.Edits).size() != beats) {
    std::abort();
  }
  return 0;
}
