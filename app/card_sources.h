#pragma once

// What the review and the reports read from the participant card: the body measures of
// the health index and the card values printed in the reports, always from the fields
// as shown (also before they are saved).

#include "review/participant_body.h"
#include "review/report_builder.h"

namespace velmora {

class TPatientCard;

class TCardBodySource : public TParticipantBodySource {
 public:
  explicit TCardBodySource(const TPatientCard* card) : card_(card) {}
  std::optional<TParticipantBody> Body() const override;

 private:
  const TPatientCard* card_;
};

// The card's identifier, age, height and weight for a report; the identifier alone while
// the card's details are hidden.
TReportCard ReportCardOf(const TPatientCard& card);

}  // namespace velmora
