// How the simulated devices put values on the wire: the inverse of what the
// drivers decode. Tests use these to build byte streams.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::sim {

// 16-bit recorder values: ECG in uV (0.118 uV per step around 8192) and
// thermistor readings for a temperature in degrees C.
uint16_t EcgToRaw(double microvolts);
uint16_t TemperatureToRaw(double celsius);

// One recorder sample: the enabled channels but the first, ascending, each as
// four nibbles tagged 0x0..0x3, then the first enabled channel tagged 0x8..0xB.
// `values` holds one entry per channel number.
void AppendRecorderSample(std::vector<uint8_t>& out, const uint16_t* values, uint32_t mask);

// One pulse sensor sample: per value a low and a high 6-bit half, tagged
// 0x00/0x40, and 0x80/0xC0 for the first enabled channel, which comes last.
void AppendPulseSample(std::vector<uint8_t>& out, const uint16_t* values, uint32_t mask);

// A 32-byte description as the devices send it: 64 bytes, each byte as a pair
// (low 7 bits, bit 7).
std::vector<uint8_t> EncodeDescription(const uint8_t* description32);

}  // namespace velmora::sim
