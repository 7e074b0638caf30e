/*
 * Unpacks one heart-rate notification whose layout depends on its flags byte. The flags first give
 * the least length; then a cursor steps through the fields, each optional one moving those behind
 * it. A frame ending in half an interval fails with the earlier fields already filled in, so only
 * the return value tells whether the output counts.
 */
#include "acquisition/heart_rate_measurement.h"

namespace velmora {

namespace {

uint16_t Uint16At(std::span<const uint8_t> frame, size_t at) {
  return static_cast<uint16_t>(frame[at] | frame[at + 1] << 8);
}

}  // namespace

bool ParseHeartRateMeasurement(std::span<const uint8_t> frame, THeartRateMeasurement& out,
                               std::string& error) {
  out = THeartRateMeasurement{};
  if (frame.empty()) {
    error = "empty heart-rate frame";
    return false;
  }
  const uint8_t flags = frame[0];
  out.WideHeartRate = (flags & kHrFlagWide) != 0;
  out.HasEnergy = (flags & kHrFlagEnergy) != 0;
  // With wide rate and energy both flagged this is 1 + 2 + 2 = 5 bytes; RR intervals are checked
  // separately below.
  const size_t fixed = 1 + (out.WideHeartRate ? 2 : 1) + (out.HasEnergy ? 2 : 0);
  if (frame.size() < fixed) {
    error = "heart-rate frame of " + std::to_string(frame.size()) + " bytes, its flags need " +
            std::to_string(fixed);
    return false;
  }
  size_t at = 1;
  if (out.WideHeartRate) {
    out.HeartRate = Uint16At(frame, at);
    at += 2;
  } else {
    out.HeartRate = frame[at++];
  }
  switch ((flags & kHrFlagContactMask) >> 1) {
    case 2:
      out.Contact = TSensorContact::NoContact;
      break;
    case 3:
      out.Contact = TSensorContact::InContact;
      break;
    default:
      out.Contact = TSensorContact::NotSupported;
  }
  if (out.HasEnergy) {
    out.EnergyKJ = Uint16At(frame, at);
    at += 2;
  }
  if ((flags & kHrFlagRR) == 0) {
    return true;  // bytes past the fields are not ours to read
  }
  // No bytes left also passes, giving an empty interval list.
  if ((frame.size() - at) % 2 != 0) {
    error = "heart-rate frame ends inside an RR interval";
    return false;
  }
  for (; at < frame.size(); at += 2) {
    out.RRTicks.push_back(Uint16At(frame, at));
  }
  return true;
}

}  // namespace velmora
