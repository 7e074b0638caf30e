/*
 * Rebuilds description bytes from a raw reply in one pass, moving on by a single byte wherever no
 * pair fits.
 */
#include "drivers/common/description.h"

#include <cstring>

namespace velmora::driver {

size_t DecodeDescription(const uint8_t* reply, size_t length, uint8_t out[kDescriptionSize]) {
  uint8_t decoded[kDescriptionSize];
  size_t count = 0;
  size_t i = 0;
  while (i < length) {
    const uint8_t first = reply[i];
    // 0x80..0xBF never start a pair.
    if ((first & 0x80) != 0 && (first & 0x40) == 0) {
      ++i;
      continue;
    }
    if (i + 1 < length && (reply[i + 1] & 0x80) == 0) {
      if (count < kDescriptionSize) {
        // The cast drops all but bit 0 of the second byte: 0x41, 0x01 gives 0xC1.
        decoded[count] = static_cast<uint8_t>(first + 128 * reply[i + 1]);
      }
      // Counts beyond the array too, so an overlong reply fails the size check.
      ++count;
      i += 2;
    } else {
      ++i;  // an unfinished pair yields nothing
    }
  }
  if (count == kDescriptionSize) {
    std::memcpy(out, decoded, kDescriptionSize);
  }
  return count;
}

}  // namespace velmora::driver
