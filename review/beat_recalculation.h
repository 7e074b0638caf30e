#pragma once

// The review's "Recalculate RR" without widgets: what becomes of a recording's beat files
// once the operator has answered. The window asks whether to replace the previous
// calculation and edits, then shows the detector dialog; only a confirmed replacement
// with a detector chosen (the dialog accepted) touches the files, and then the new beats
// are saved before the old exclusions go (one SaveBeatFiles of
// examination/recording_beats.h). A cancelled dialog leaves everything as it was.

#include <QString>
#include <optional>

#include "review/beat_detection.h"
#include "review/recording_files.h"

namespace velmora {

class TBeatRecalculation {
 public:
  enum class TOutcome { Cancelled, Saved, Failed };

  explicit TBeatRecalculation(QString prefix) : FPrefix(std::move(prefix)) {}

  // The answer to "replace the previous calculation and edits?".
  void SetConfirmed(bool yes) { FConfirmed = yes; }
  // The detector dialog's outcome: the detector when accepted, none when cancelled.
  void SetDetector(std::optional<TDetectorChoice> choice) { FChoice = choice; }
  // Confirmed, with a detector chosen: Apply will replace the files.
  bool Proceeds() const { return FConfirmed && FChoice.has_value() && !FPrefix.isEmpty(); }

  // Unless Proceeds(): Cancelled, nothing touched. Else detects the beats of `ecg` and
  // saves them, none excluded, in place of the old ones: Saved, or Failed with `error`
  // and the old files kept.
  TOutcome Apply(const TEcgSamples& ecg, QString* error) const;

 private:
  QString FPrefix;
  bool FConfirmed = false;
  std::optional<TDetectorChoice> FChoice;
};

}  // namespace velmora
