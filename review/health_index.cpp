/*
 * Adds up the norm-table scores of body mass, pulse, total power and stress index and scales the
 * sum; the first missing or unusable input ends the work with its own negative code.
 */
#include "review/health_index.h"

#include "analysis/clinical_norms.h"

namespace velmora {

int HealthIndex(const std::optional<TParticipantBody>& body, std::optional<double> pulse,
                std::optional<double> tp, std::optional<double> in) {
  if (!body) {
    return kHealthNoCard;
  }
  const int h = body->Height;
  const int w = body->Weight;
  // Heights and weights equal to a limit pass. This test has to come before BodyMassIndex, whose
  // result is dereferenced at once.
  if (h < norms::kHealthMinHeight || h > norms::kHealthMaxHeight || w < norms::kHealthMinWeight ||
      w > norms::kHealthMaxWeight) {
    return kHealthBodyOutOfRange;
  }
  const bool woman = body->Sex == QLatin1String("W");
  int sum =
      norms::BandOf(norms::HealthBodyMassScale(woman), *norms::BodyMassIndex(h, w)).HealthScore;
  if (!pulse) {
    return kHealthNoPulse;
  }
  sum += norms::BandOf(norms::HealthPulseScale(), *pulse).HealthScore;
  if (!tp) {
    return kHealthNoTP;
  }
  sum += norms::BandOf(norms::HealthTotalPowerScale(), *tp).HealthScore;
  if (!in) {
    return kHealthNoIN;
  }
  sum += norms::BandOf(norms::StressIndexScale(), *in).HealthScore;
  return norms::kHealthScoreFactor * sum;
}

}  // namespace velmora
