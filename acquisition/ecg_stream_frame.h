#pragma once

// The raw-ECG stream of a chest strap's measurement-data service: the control point's
// feature bitmap and responses, and the data frames. A data frame is byte 0 the
// measurement type (0 = ECG), bytes 1-8 the time of its last sample (uint64 LE, ns since
// 2000-01-01 on the strap's clock), byte 9 the frame type (0 = three-byte signed LE µV per
// sample), then the samples. Plain C++ for the fuzzer and the tests.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// Start online ECG: 130 samples/s, 14-bit resolution; and stop it.
inline constexpr uint8_t kEcgStartCommand[] = {0x02, 0x00, 0x00, 0x01, 0x82,
                                               0x00, 0x01, 0x01, 0x0E, 0x00};
inline constexpr uint8_t kEcgStopCommand[] = {0x03, 0x00};
inline constexpr uint8_t kControlResponseCode = 0xF0;

struct TControlResponse {
  uint8_t Opcode = 0;           // the request answered (2 start, 3 stop, ...)
  uint8_t MeasurementType = 0;  // 0 ECG
  uint8_t Status = 0;           // 0 success
  std::vector<uint8_t> Parameters;
  bool Ok() const { return Status == 0; }
};

struct TEcgFrame {
  uint64_t TimeNs = 0;         // of the last sample
  std::vector<float> Samples;  // µV, oldest first
};

// The feature bitmap read from the control point offers ECG (byte 1, bit 0).
bool FeaturesOfferEcg(std::span<const uint8_t> features);
// False with `error` set for what is no control-point response.
bool ParseControlResponse(std::span<const uint8_t> bytes, TControlResponse& out,
                          std::string& error);
// "invalid parameter" and so on; "status N" for a code the strap's documents do not name.
std::string ControlStatusText(uint8_t status);
// False with `error` set for another measurement, another frame type or a torn frame.
bool ParseEcgFrame(std::span<const uint8_t> bytes, TEcgFrame& out, std::string& error);

}  // namespace velmora
