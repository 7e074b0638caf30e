#pragma once

// What the health index needs from the participant card. The main window implements the
// source from the card's controls (height, weight, gender).

#include <QString>
#include <optional>

namespace velmora {

struct TParticipantBody {
  int Height = 0;  // cm
  int Weight = 0;  // kg
  QString Sex;     // "M", "W" or empty
};

class TParticipantBodySource {
 public:
  virtual ~TParticipantBodySource() = default;
  // None when the card cannot be read.
  virtual std::optional<TParticipantBody> Body() const = 0;
};

}  // namespace velmora
