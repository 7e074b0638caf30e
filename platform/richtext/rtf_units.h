#pragma once

// RTF measures in twips (1/1440 inch); QTextDocument lays out in pixels of a 96 dpi screen.

#include <cmath>

namespace velmora::richtext {

inline constexpr double kTwipsPerPixel = 15.0;

inline double TwipsToPixels(int twips) {
  return twips / kTwipsPerPixel;
}
inline int PixelsToTwips(double pixels) {
  const double twips = std::round(pixels * kTwipsPerPixel);
  return twips > 1e9 ? 1'000'000'000 : (twips < -1e9 ? -1'000'000'000 : static_cast<int>(twips));
}

}  // namespace velmora::richtext
