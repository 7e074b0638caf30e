#pragma once

// Correction of the beat artefacts found by the classifier, as beat edits: an extra beat
// is deleted, a missed beat is inserted in the middle of its interval, an ectopic or
// misaligned beat is moved between its neighbours. The series is classified again after
// each pass and corrected again while the number of artefacts falls.
//
// The edits are the ones an operator makes by hand (insert, delete, move a beat), so the
// review applies them through its own edit commands and they save as hand edits do.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/artefact_classifier.h"
#include "analysis/rr_data.h"

namespace velmora {

// Automatic classification, or the threshold mode at a level.
struct TArtefactMethod {
  std::optional<TThresholdLevel> Threshold;
  bool operator==(const TArtefactMethod&) const = default;
};

enum class TBeatEditKind { Insert, Delete, Move };

// One edit of the beat list. Edits apply in order; each index counts the beats as the
// edits before it left them.
struct TBeatEdit {
  TBeatEditKind Kind = TBeatEditKind::Move;
  std::size_t Beat = 0;  // Insert: the index the new beat takes
  double TimeMs = 0.0;   // Insert, Move: the new time
  double FromMs = 0.0;   // Move: the time before
};

// An artefact as found in its pass, placed in time for a display.
struct TFoundArtefact {
  TArtefactKind Kind = TArtefactKind::Ectopic;
  std::size_t Interval = 0;  // in the series of its pass
  double TimeMs = 0.0;       // the beat ending the interval (missed: the beat inserted)
  int Pass = 0;              // 0 for the first
};

struct TArtefactCorrection {
  std::vector<TFoundArtefact> Found;  // every pass, in the order corrected
  std::vector<TBeatEdit> Edits;
  std::vector<double> Times;  // the beat times after the edits, ms
  std::size_t OriginalBeats = 0;
  int Passes = 0;  // passes applied

  int Count(TArtefactKind kind) const;
  // Beats deleted, inserted or moved, as a percentage of the beats there were.
  double CorrectedPercent() const;
};

// Finds and corrects the artefacts of a series of beat times (ms, ascending). Passes after
// the first classify only around the beats the pass before changed, which gives the same
// result as classifying the whole series (`reclassifyWhole`, for tests) in a fraction of
// the time.
TArtefactCorrection CorrectArtefacts(std::span<const double> beatTimesMs,
                                     const TArtefactMethod& method, bool reclassifyWhole = false);

// The same edits applied to a recording's beats: an inserted beat carries no flags, a
// deleted one takes its flags along, a moved one keeps them.
TRRList ApplyBeatEdits(TRRList beats, std::span<const TBeatEdit> edits);

// The beat times of a recording and the intervals between beat times, ms.
std::vector<double> BeatTimes(const TRRList& beats);
std::vector<double> IntervalsOf(std::span<const double> beatTimesMs);

}  // namespace velmora
