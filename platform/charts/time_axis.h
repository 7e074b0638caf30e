#pragma once

// Time axes hold their values in days (seconds / 86400), as the recordings' charts
// always did, and show them as "nn:ss.zzz" (minutes, seconds, milliseconds).

#include <QString>

namespace velmora {

inline constexpr double kSecondsPerDay = 86400.0;

inline constexpr double SecondsToDays(double seconds) {
  return seconds / kSecondsPerDay;
}
inline constexpr double DaysToSeconds(double days) {
  return days * kSecondsPerDay;
}

// "nn:ss.zzz" of a time in days, rounded to whole milliseconds; a leading "-" for
// negative times, minutes beyond 99 in full.
QString FormatTimeLabel(double days);

// A tick step in days for a time range of `spanDays` shown with about `ticks` labels:
// 1, 2 or 5 times a power of ten below a second; 1, 2, 5, 10, 15 or 30 seconds; then
// 1, 2, 5, 10, 15 or 30 minutes.
double TimeTickStepDays(double spanDays, int ticks);

}  // namespace velmora
