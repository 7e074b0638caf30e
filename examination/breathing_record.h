#pragma once

// What a paced-breathing session or a resonance-frequency assessment adds to its stage:
// the pacer as it ran (every change of rate or inhale share, from the start), the
// assessment's steps and the rate the operator chose. Kept in the stage's
// "breathing.txt" (examination_layout.h) beside the record files, so that the review,
// the report and the tools can measure the rhythm against the pacer afterwards. Stages
// without paced breathing have no such file.
//
// The file is ASCII text, one "key=value" line each, "." decimals, fields by ",":
//   velmora-breathing=1                 first line: the format and its version
//   pacer=TIME_S,RATE,INHALE_SHARE      the pacer from TIME_S on (breaths/min, 0..1)
//   step=START_S,END_S,RATE,INHALE_SHARE  one assessment step
//   chosen=RATE                         the rate the operator chose (assessment only)
// Lines of other keys are skipped, so that later versions can add to it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/resonance.h"

namespace velmora {

struct TPacerChange {
  double Time = 0.0;  // s from the start of the recording
  double Rate = 6.0;
  double InhaleShare = 0.5;

  bool operator==(const TPacerChange&) const = default;
};

struct TBreathingRecord {
  std::vector<TPacerChange> Pacer;    // ascending times
  std::vector<TBreathingStep> Steps;  // ascending, not overlapping
  std::optional<double> ChosenRate;
};

// The record from the file's text; false with the line and the reason in error.
bool ParseBreathingRecord(std::string_view text, TBreathingRecord& record, std::string& error);
std::string FormatBreathingRecord(const TBreathingRecord& record);

// Reading a stage's file (false with error; a missing file is an error too, callers
// check for it first) and replacing it atomically.
bool LoadBreathingRecord(const std::filesystem::path& file, TBreathingRecord& record,
                         std::string& error);
bool SaveBreathingRecord(const std::filesystem::path& file, const TBreathingRecord& record,
                         std::string& error);

}  // namespace velmora
