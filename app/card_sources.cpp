#include "app/card_sources.h"

#include <QSpinBox>

#include "app/patient_card.h"

namespace velmora {

std::optional<TParticipantBody> TCardBodySource::Body() const {
  if (card_ == nullptr) {
    return std::nullopt;
  }
  TParticipantBody body;
  body.Height = card_->HeightCm();
  body.Weight = card_->WeightKg();
  body.Sex = card_->GetCurrentPatientSex();
  return body;
}

TReportCard ReportCardOf(const TPatientCard& card) {
  TReportCard r;
  r.Name = card.Identifier();
  if (!card.DetailsVisible()) {
    return r;  // what the card hides no report shows or prints
  }
  r.Age = card.AgeText();
  r.Height = card.HeightCm();
  r.Weight = card.WeightKg();
  r.HeightText = r.Height != 0 ? QString::number(r.Height) : QString();
  r.WeightText = r.Weight != 0 ? QString::number(r.Weight) : QString();
  return r;
}

}  // namespace velmora
