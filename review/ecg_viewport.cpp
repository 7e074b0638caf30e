/*
 * Maps integer scroll positions to times in the recording and back, using the proportion of FLast
 * to FRange set by Reset.
 */
#include "review/ecg_viewport.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

QString FormatMinSec(double seconds) {
  // Rounding to whole milliseconds comes before the split, so 59.9996 s reads 01:00.000 and not
  // 00:60.000.
  const auto ms = static_cast<long long>(std::llround(std::max(0.0, seconds) * 1000.0));
  return QStringLiteral("%1:%2.%3")
      .arg(ms / 60000, 2, 10, QLatin1Char('0'))
      .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
      .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace

void TEcgViewport::Reset(double lastSampleTime, int scrollRange) {
  FLast = std::max(0.0, lastSampleTime);
  FRange = std::max(0, scrollRange);
  FPosition = 0;
}

double TEcgViewport::Start() const {
  // With 20 s over a range of 5000, position 1250 starts at 5 s.
  return FRange > 0 ? FLast / FRange * FPosition : 0.0;
}

void TEcgViewport::ZoomIn() {
  FInterval = std::max(kMinInterval, FInterval / 2);
}

void TEcgViewport::ZoomOut() {
  FInterval *= 2;
}

void TEcgViewport::SetPosition(int position) {
  FPosition = std::clamp(position, 0, FRange);
}

int TEcgViewport::LineStep() const {
  if (FLast <= 0) {
    return 0;
  }
  // At deep zoom the quotient can truncate to 0, and the minimum of 1 keeps the scroll bar moving.
  return std::max(1, static_cast<int>(FRange * (FInterval / 10) / FLast));
}

int TEcgViewport::PageStep() const {
  if (FLast <= 0) {
    return 0;
  }
  return std::max(1, static_cast<int>(FRange * FInterval / FLast));
}

int TEcgViewport::PositionForTime(double seconds) const {
  if (FLast <= 0) {
    return 0;
  }
  return std::clamp(static_cast<int>(seconds * FRange / FLast), 0, FRange);
}

QString TEcgViewport::PanelText() const {
  if (FRange == 0) {
    return {};
  }
  return FormatMinSec(Start()) + QStringLiteral(" / ") + FormatMinSec(FLast);
}

}  // namespace velmora
