#include "review/health_index.h"

namespace velmora {
namespace {

// The score of the first limit the value stays below, else the last score.
template <int N>
int Score(double value, const double (&limits)[N], const int (&scores)[N + 1]) {
  for (int i = 0; i < N; ++i) {
    if (value < limits[i]) {
      return scores[i];
    }
  }
  return scores[N];
}

}  // namespace

int HealthIndex(const std::optional<TParticipantBody>& body, std::optional<double> pulse,
                std::optional<double> tp, std::optional<double> in) {
  if (!body) {
    return kHealthNoCard;
  }
  const int h = body->Height;
  const int w = body->Weight;
  if (h < 50 || h > 300 || w < 30 || w > 200) {
    return kHealthBodyOutOfRange;
  }
  const float bmi = static_cast<float>(w) * 10000.0f / static_cast<float>(h * h);
  const bool woman = body->Sex == QLatin1String("W");
  const double menLimits[] = {18, 20, 25, 28};
  const double womenLimits[] = {17, 19, 24, 27};
  int sum = Score(bmi, woman ? womenLimits : menLimits, {2, 4, 5, 3, 1});
  if (!pulse) {
    return kHealthNoPulse;
  }
  sum += Score(*pulse, {50, 60, 70, 80, 90, 100}, {1, 3, 5, 4, 3, 2, 1});
  if (!tp) {
    return kHealthNoTP;
  }
  sum += Score(*tp, {300, 700, 1500, 3000, 5000, 7000}, {1, 2, 3, 5, 4, 3, 1});
  if (!in) {
    return kHealthNoIN;
  }
  sum += Score(*in, {30, 60, 120, 200, 500, 1000}, {1, 3, 5, 4, 3, 2, 1});
  return 5 * sum;
}

}  // namespace velmora
