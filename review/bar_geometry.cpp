/*
 * Converts between values on a scale and pixels in a control, for horizontal and vertical bars and
 * for a piecewise stress scale. The two functions that fit the pictures to the control yield a bar
 * rectangle, and the pixel and value functions take that rectangle, so both directions share one
 * geometry. No state is kept between calls. On vertical bars values grow upwards while y grows
 * downwards, hence the subtractions from the maximum.
 */
#include "review/bar_geometry.h"

#include <algorithm>
#include <cmath>

namespace velmora {

TBarRects HBarRects(QSizeF client, QSizeF barPicture, QSizeF thumbPicture, double min, double max,
                    double position) {
  // Both rectangles stay empty for a thumb picture without height or an empty range; this also
  // keeps zero out of the divisors below.
  TBarRects r;
  if (thumbPicture.height() <= 0 || max <= min) {
    return r;
  }
  const double p = std::clamp(position, min, max);
  const double thumbHeight = client.height() - 4;
  const double thumbWidth = thumbPicture.width() * thumbHeight / thumbPicture.height();
  // The inset of half a thumb plus one pixel keeps the thumb inside the control at both ends. With
  // a 200 by 24 client and a square thumb, the thumb is 20 wide, the bar runs from 11 to 189, and
  // the thumb's left edge goes from 1 to 179.
  const double barLeft = thumbWidth / 2 + 1;
  const double barWidth = client.width() - thumbWidth - 2;
  const double barHeight = client.height() * barPicture.height() / thumbPicture.height();
  const double barTop = (client.height() - barHeight) * 0.51;
  r.Bar = QRectF(barLeft, barTop, barWidth, barHeight);
  const double thumbLeft = (p - min) * barWidth / (max - min) + barLeft - thumbWidth / 2;
  r.Thumb = QRectF(thumbLeft, 2, thumbWidth, thumbHeight);
  return r;
}

double HBarValueAt(const QRectF& bar, double min, double max, double x) {
  // The result is not clamped: an x left of the bar gives a value below min.
  return bar.width() > 0 ? min + (x - bar.left()) * (max - min) / bar.width() : min;
}

TBarRects VBarRects(QSizeF client, QSizeF barPicture, QSizeF thumbPicture, double min, double max,
                    double position) {
  TBarRects r;
  if (thumbPicture.width() <= 0 || max <= min) {
    return r;
  }
  const double p = std::clamp(position, min, max);
  const double thumbWidth = client.width() - 4;
  const double thumbHeight = thumbPicture.height() * thumbWidth / thumbPicture.width();
  const double barTop = thumbHeight / 2 + 1;
  const double barHeight = client.height() - thumbHeight - 2;
  const double barWidth = client.width() * barPicture.width() / thumbPicture.width();
  const double barLeft = (client.width() - barWidth) * 0.54;
  r.Bar = QRectF(barLeft, barTop, barWidth, barHeight);
  // The early return above guarantees max > min, which the division in VBarPixelOf needs.
  r.Thumb = QRectF(2, VBarPixelOf(r.Bar, min, max, p) - thumbHeight / 2, thumbWidth, thumbHeight);
  return r;
}

double VBarPixelOf(const QRectF& bar, double min, double max, double value) {
  return std::round((max - value) * bar.height() / (max - min) + bar.top());
}

double VBarValueAt(const QRectF& bar, double min, double max, double y) {
  return bar.height() > 0 ? max - (y - bar.top()) * (max - min) / bar.height() : max;
}

double StressPixelOf(const QRectF& bar, double max, double value) {
  const double h = bar.height();
  const double t = bar.top();
  double pixel;
  // The branches meet at 200 and 1000, so the scale has no jumps. On a bar with top 0 and height
  // 300, the value 600 lands at 100 when max is 1000 and at 150 when max is 3000.
  if (value <= 200) {
    pixel = t + 2 * h / 3 + (h / 3) * (200 - value) / 200;
  } else if (max <= 1000) {
    pixel = t + (1000 - value) * (2 * h / 3) / 800;
  } else if (value <= 1000) {
    pixel = t + h / 3 + (h / 3) * (1000 - value) / 800;
  } else {
    pixel = t + (h / 3) * (3000 - value) / 2000;
  }
  return std::round(pixel);
}

double StressValueAt(const QRectF& bar, double max, double y) {
  const double h = bar.height();
  if (h < 1) {
    return 0;
  }
  // Undoes StressPixelOf branch by branch, apart from its rounding: with height 300 and max 3000,
  // d = 150 falls in the middle third and gives 1000 - 50 * 800 / 100 = 600.
  const double d = y - bar.top();  // from the top
  if (d >= 2 * h / 3) {
    return 200 - (d - 2 * h / 3) * 200 / (h / 3);
  }
  if (max <= 1000) {
    return 1000 - d * 800 / (2 * h / 3);
  }
  if (d >= h / 3) {
    return 1000 - (d - h / 3) * 800 / (h / 3);
  }
  return 3000 - d * 2000 / (h / 3);
}

}  // namespace velmora
