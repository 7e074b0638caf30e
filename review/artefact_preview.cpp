#include "review/artefact_preview.h"

#include <algorithm>

#include "review/beat_edit_commands.h"
#include "review/review_document.h"

namespace velmora {

TArtefactPreview::TArtefactPreview(const TRRList& beats) : times_(BeatTimes(beats)) {
  correction_ = CorrectArtefacts(times_, method_);
}

void TArtefactPreview::SetMethod(const TArtefactMethod& method) {
  if (method == method_) {
    return;
  }
  method_ = method;
  correction_ = CorrectArtefacts(times_, method_);
}

double TArtefactPreview::Percent(TArtefactKind kind) const {
  return times_.size() < 2 ? 0.0 : 100.0 * Count(kind) / static_cast<double>(times_.size() - 1);
}

std::vector<std::optional<TArtefactKind>> TArtefactPreview::Marks() const {
  std::vector<std::optional<TArtefactKind>> marks(times_.size() < 2 ? 0 : times_.size() - 1);
  if (marks.empty()) {
    return marks;
  }
  // Later passes count their intervals in a series already corrected, so every artefact is
  // placed by its time: the interval of the beats as they are that holds it (a beat that
  // moves or goes ends its interval; an inserted one lies inside).
  for (const TFoundArtefact& artefact : correction_.Found) {
    const auto at = std::lower_bound(times_.begin(), times_.end(), artefact.TimeMs);
    const auto beat = static_cast<std::size_t>(at - times_.begin());
    const std::size_t interval = std::clamp<std::size_t>(beat, 1, marks.size()) - 1;
    if (!marks[interval]) {
      marks[interval] = artefact.Kind;
    }
  }
  return marks;
}

bool TArtefactPreview::Apply(ReviewDocument& document, const QString& text) const {
  if (!CanApply() || document.Beats().size() != times_.size()) {
    return false;
  }
  document.UndoStack().push(
      new TCorrectArtefactsCommand(document, correction_.Edits, CorrectedPercent(), text));
  return true;
}

}  // namespace velmora
