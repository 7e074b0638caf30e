#pragma once

// One notification of a Bluetooth heart-rate strap's Heart Rate Measurement characteristic
// (little-endian): a flags byte, the heart rate (uint8 or uint16), the energy expended
// (uint16 kJ) when flagged, then RR intervals (uint16, 1/1024 s, oldest first) as many as
// the payload holds. Plain C++, so that the fuzzer and the tests drive it without Qt.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

enum class TSensorContact {
  NotSupported,  // flags bits 1-2 are 0 or 1
  NoContact,     // 2: supported, the strap does not touch the skin
  InContact,     // 3
};

struct THeartRateMeasurement {
  int HeartRate = 0;           // beats per minute as the strap reports it
  bool WideHeartRate = false;  // the heart rate came as uint16
  TSensorContact Contact = TSensorContact::NotSupported;
  bool HasEnergy = false;
  int EnergyKJ = 0;
  std::vector<uint16_t> RRTicks;  // as sent; the unit is the builder's to decide
};

// Flag bits of the first byte.
inline constexpr uint8_t kHrFlagWide = 0x01;
inline constexpr uint8_t kHrFlagContactMask = 0x06;
inline constexpr uint8_t kHrFlagEnergy = 0x08;
inline constexpr uint8_t kHrFlagRR = 0x10;

// An interval in 1/1024 s as ms, exactly as a double (rounding only where it is shown).
constexpr double RRTicksToMs(uint16_t ticks) {
  return ticks * 1000.0 / 1024.0;
}

// False with `error` set for a frame too short for its flags or with half an interval.
bool ParseHeartRateMeasurement(std::span<const uint8_t> frame, THeartRateMeasurement& out,
                               std::string& error);

}  // namespace velmora
