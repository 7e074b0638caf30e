#pragma once

// What the "Correct artefacts…" preview decides, without widgets: the method (automatic or
// a threshold level), the artefacts it finds in the recording's beats with their count and
// percentage per kind, the kind marked on each interval of the rhythmogram, the warning
// when more than 5 % of the beats would change, and Apply, which makes every correction
// one undoable edit of the document.

#include <QString>
#include <optional>
#include <vector>

#include "analysis/artefact_correction.h"
#include "analysis/rr_data.h"

namespace velmora {

class ReviewDocument;

class TArtefactPreview {
 public:
  // Above this share of corrected beats the preview warns that the recording may not be
  // worth analysing.
  static constexpr double kWarningPercent = 5.0;

  // Previews the automatic method on `beats`.
  explicit TArtefactPreview(const TRRList& beats);

  void SetMethod(const TArtefactMethod& method);
  const TArtefactMethod& Method() const { return method_; }
  const TArtefactCorrection& Correction() const { return correction_; }

  int Count(TArtefactKind kind) const { return correction_.Count(kind); }
  // Artefacts of a kind per interval of the recording, %.
  double Percent(TArtefactKind kind) const;
  double CorrectedPercent() const { return correction_.CorrectedPercent(); }
  bool WarningDue() const { return CorrectedPercent() > kWarningPercent; }
  bool CanApply() const { return !correction_.Edits.empty(); }

  // For each interval of the beats as they are (interval i from beat i to i+1), the kind
  // of the artefact found there; none where nothing was.
  std::vector<std::optional<TArtefactKind>> Marks() const;

  // Every correction as one undoable edit named `text`, through the document's edit
  // commands; false (and nothing done) when there is nothing to correct.
  bool Apply(ReviewDocument& document, const QString& text) const;

 private:
  std::vector<double> times_;
  TArtefactMethod method_;
  TArtefactCorrection correction_;
};

}  // namespace velmora
