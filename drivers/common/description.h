// Device and channel descriptions travel as pairs of bytes, each pair carrying
// one byte of the 32-byte description in its low 7 bits and the next byte's
// bit 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/driver_interface.h"

namespace velmora::driver {

constexpr size_t kDescriptionSize = VELMORA_DESCRIPTION_SIZE;

// Decodes `reply` and returns how many bytes it yields. Only when that is
// exactly kDescriptionSize are they copied to `out`.
size_t DecodeDescription(const uint8_t* reply, size_t length, uint8_t out[kDescriptionSize]);

}  // namespace velmora::driver
