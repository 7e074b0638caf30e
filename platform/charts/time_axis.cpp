/*
 * Turns times held in days into label text and picks round tick steps for an axis.
 */
#include "platform/charts/time_axis.h"

#include <array>
#include <cmath>

namespace velmora {

QString FormatTimeLabel(double days) {
  // Rounding to whole milliseconds before splitting lets carries through: 59.9996 s becomes
  // 01:00.000, not 00:60.000. The sign is taken afterwards, so a tiny negative time shows no
  // minus.
  const double ms = std::round(DaysToSeconds(days) * 1000.0);
  const bool negative = ms < 0;
  const auto total = static_cast<long long>(std::fabs(ms));
  const long long minutes = total / 60000;
  const long long seconds = (total / 1000) % 60;
  const long long millis = total % 1000;
  return QStringLiteral("%1%2:%3.%4")
      .arg(negative ? QStringLiteral("-") : QString())
      .arg(minutes, 2, 10, QChar(u'0'))
      .arg(seconds, 2, 10, QChar(u'0'))
      .arg(millis, 3, 10, QChar(u'0'));
}

double TimeTickStepDays(double spanDays, int ticks) {
  const double raw = DaysToSeconds(spanDays) / std::max(1, ticks);
  // Written as a negation so that NaN is caught along with zero and negative spans.
  if (!(raw > 0) || !std::isfinite(raw)) {
    return SecondsToDays(1);
  }
  static constexpr std::array<double, 12> kAboveSecond = {1,  2,   5,   10,  15,  30,
                                                          60, 120, 300, 600, 900, 1800};
  if (raw < 1) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
      if (m * power >= raw) {
        // A raw step of 0.03 s has power 0.01 and becomes 0.05 s; the floor is one millisecond,
        // the finest a label shows.
        return SecondsToDays(std::max(0.001, m * power));
      }
    }
  }
  for (double step : kAboveSecond) {
    if (step >= raw) {
      return SecondsToDays(step);
    }
  }
  // Beyond 30 minutes, whole hours: 4000 s gives 2 hours.
  return SecondsToDays(3600.0 * std::ceil(raw / 3600.0));
}

}  // namespace velmora
