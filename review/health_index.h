#pragma once

// The morpho-functional health index from the participant's body measures and three
// indices of the recording: 20 ... 100, or a negative code saying what was missing.

#include <optional>

#include "review/participant_body.h"

namespace velmora {

enum THealthIndexCode {
  kHealthBodyOutOfRange = -1,  // height outside 50 ... 300 cm or weight outside 30 ... 200 kg
  kHealthNoCard = -2,
  kHealthNoPulse = -3,
  kHealthNoTP = -4,
  kHealthNoIN = -5,
};

int HealthIndex(const std::optional<TParticipantBody>& body, std::optional<double> pulse,
                std::optional<double> tp, std::optional<double> in);

}  // namespace velmora
