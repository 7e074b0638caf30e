/*
 * Turns the saved participant record into what the review and the reports take, reading it afresh
 * on each call and returning an empty result when there is no record.
 */
#include "app/card_sources.h"

#include "app/participant_editor.h"

namespace velmora {

std::optional<TParticipantBody> TSavedBodySource::Body() const {
  if (editor_ == nullptr || !editor_->Saved()) {
    return std::nullopt;
  }
  return BodyOf(*editor_->Saved());
}

TReportCard ReportCardOf(const std::optional<TParticipantRecord>& participant,
                         bool detailsVisible) {
  TReportCard r;
  if (!participant) {
    return r;
  }
  r.Name = participant->Identifier;
  if (!detailsVisible) {
    return r;
  }
  r.Age = participant->Age;
  r.Height = participant->HeightCm();
  r.Weight = participant->WeightKg();
  // Zero becomes an empty text, so 172 reads "172" and 0 never reads "0".
  r.HeightText = r.Height != 0 ? QString::number(r.Height) : QString();
  r.WeightText = r.Weight != 0 ? QString::number(r.Weight) : QString();
  return r;
}

}  // namespace velmora
