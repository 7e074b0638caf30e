#pragma once

// What the review and the reports read of the participant: the body measures of the
// health index and the card values printed in the reports, always from the saved
// participant record that the participant editor publishes, never from the card's fields.

#include "examination/participant_record.h"
#include "review/participant_body.h"
#include "review/report_builder.h"

namespace velmora {

class TParticipantEditor;

class TSavedBodySource : public TParticipantBodySource {
 public:
  explicit TSavedBodySource(const TParticipantEditor* editor) : editor_(editor) {}
  std::optional<TParticipantBody> Body() const override;

 private:
  const TParticipantEditor* editor_;
};

// The record's identifier, age, height and weight for a report; the identifier alone
// while the card's details are hidden (what the card hides no report shows or prints).
TReportCard ReportCardOf(const std::optional<TParticipantRecord>& participant, bool detailsVisible);

}  // namespace velmora
