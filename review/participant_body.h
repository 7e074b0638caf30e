#pragma once

// What the health index needs from the participant: height, weight and gender of the
// saved participant record. The main window implements the source from the record it
// publishes once the card is saved.

#include <QString>
#include <optional>

#include "examination/participant_record.h"

namespace velmora {

struct TParticipantBody {
  int Height = 0;  // cm
  int Weight = 0;  // kg
  QString Sex;     // "M", "W" or empty
};

inline TParticipantBody BodyOf(const TParticipantRecord& participant) {
  return {participant.HeightCm(), participant.WeightKg(), participant.Gender};
}

class TParticipantBodySource {
 public:
  virtual ~TParticipantBodySource() = default;
  // None when no participant is chosen.
  virtual std::optional<TParticipantBody> Body() const = 0;
};

}  // namespace velmora
