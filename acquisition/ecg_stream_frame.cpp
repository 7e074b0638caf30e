/*
 * Decodes what the strap sends for its raw ECG stream: the feature bitmap, control-point replies
 * and data frames. Both parsers clear their output first and check lengths before reading, so a
 * rejected message leaves the output at its defaults. They write the error text only on failure,
 * so an old text survives a success.
 */
#include "acquisition/ecg_stream_frame.h"

namespace velmora {

namespace {

constexpr size_t kFrameHeader = 10;
constexpr size_t kSampleBytes = 3;

}  // namespace

bool FeaturesOfferEcg(std::span<const uint8_t> features) {
  return features.size() >= 2 && (features[1] & 0x01) != 0;
}

bool ParseControlResponse(std::span<const uint8_t> bytes, TControlResponse& out,
                          std::string& error) {
  out = TControlResponse{};
  if (bytes.size() < 4 || bytes[0] != kControlResponseCode) {
    error = "no control-point response (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  out.Opcode = bytes[1];
  out.MeasurementType = bytes[2];
  out.Status = bytes[3];
  if (bytes.size() > 4) {
    out.Parameters.assign(bytes.begin() + 4, bytes.end());
  }
  return true;
}

std::string ControlStatusText(uint8_t status) {
  static const char* const kNames[] = {
      "success",          "invalid op code",    "invalid measurement type",
      "not supported",    "invalid length",     "invalid parameter",
      "already in state", "invalid resolution", "invalid sample rate",
      "invalid range",    "invalid MTU",        "invalid number of channels",
      "invalid state",    "device in charger",
  };
  // The code is the index, so the order of the names matters: 13 is the last one named, and 14
  // gives "status 14".
  if (status < std::size(kNames)) {
    return kNames[status];
  }
  return "status " + std::to_string(status);
}

bool ParseEcgFrame(std::span<const uint8_t> bytes, TEcgFrame& out, std::string& error) {
  out = TEcgFrame{};
  if (bytes.size() < kFrameHeader) {
    error = "data frame of " + std::to_string(bytes.size()) + " bytes";
    return false;
  }
  if (bytes[0] != 0) {
    error = "data frame of measurement type " + std::to_string(bytes[0]) + ", not ECG";
    return false;
  }
  if (bytes[9] != 0) {
    error = "ECG frame of type " + std::to_string(bytes[9]) + ", not plain samples";
    return false;
  }
  const size_t payload = bytes.size() - kFrameHeader;
  // At least one whole sample is required: 16 bytes leave 6, which is two samples, while 15 leave
  // 5 and are refused.
  if (payload == 0 || payload % kSampleBytes != 0) {
    error = "ECG frame with " + std::to_string(payload) + " sample bytes";
    return false;
  }
  // Starts at the highest byte, bytes[8], because the time is little-endian; 01 02 followed by six
  // zeros gives 513.
  for (int i = 7; i >= 0; --i) {
    out.TimeNs = out.TimeNs << 8 | bytes[1 + i];
  }
  out.Samples.reserve(payload / kSampleBytes);
  for (size_t at = kFrameHeader; at < bytes.size(); at += kSampleBytes) {
    // Bytes FF FF FF give 0x00FFFFFF; the shift up moves the sign bit to the top, and the shift
    // back down yields -1.
    uint32_t raw = bytes[at] | bytes[at + 1] << 8 | uint32_t(bytes[at + 2]) << 16;
    // Sign-extend 24 bits.
    const int32_t value = static_cast<int32_t>(raw << 8) >> 8;
    out.Samples.push_back(static_cast<float>(value));
  }
  return true;
}

}  // namespace velmora
