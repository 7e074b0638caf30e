// velmora-emu: writes the emulation files that let the program run without a
// device, from the same synthetic heart the simulated bridge streams:
//   "device.emu"      5 minutes of the ECG recorder's frames (ECG uV and
//                     temperature degrees C as 32-bit floats), produced by
//                     encoding each sample as the recorder sends it and
//                     decoding it with the driver's own stream decoder;
//   "device_mini.emu" the RR intervals of the same beats, in ms, one a line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drivers/d2xx/sim_encoding.h"
#include "drivers/d2xx/synthetic_heart.h"
#include "drivers/ecgrec/ecg_stream_decoder.h"

namespace {

constexpr int kSeconds = 5 * 60;

bool WriteDeviceEmu(const std::filesystem::path& file) {
  using namespace velmora;
  driver::FrameRing ring;
  if (!ring.Allocate(ecgrec::kFrameBytes, ecgrec::kRingFrames)) {
    return false;
  }
  ring.Reset();
  ecgrec::EcgStreamDecoder decoder(ring);
  decoder.Reset(3);
  sim::SyntheticHeart heart;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::vector<uint8_t> bytes;
  uint16_t values[32] = {};
  // The first sample only brings the decoder into step, as on the wire.
  for (int64_t n = 0; n <= int64_t{kSeconds} * sim::SyntheticHeart::kSampleRate; ++n) {
    values[0] = sim::EcgToRaw(heart.EcgMicrovolts(n));
    values[1] = sim::TemperatureToRaw(heart.TemperatureCelsius(n));
    bytes.clear();
    sim::AppendRecorderSample(bytes, values, 3);
    decoder.Feed(bytes.data(), bytes.size());
    while (const uint8_t* frame = ring.Take()) {
      out.write(reinterpret_cast<const char*>(frame), 8);
    }
  }
  return static_cast<bool>(out);
}

bool WriteMiniEmu(const std::filesystem::path& file) {
  velmora::sim::SyntheticHeart heart;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (size_t i = 1; heart.BeatTime(i) < kSeconds; ++i) {
    out << static_cast<long>(heart.Interval(i) + 0.5) << "\r\n";
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 ||
      (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::fprintf(stderr,
                 "usage: velmora-emu [FOLDER]\n"
                 "Writes device.emu and device_mini.emu into FOLDER (default: .).\n");
    return 2;
  }
  const std::filesystem::path folder = argc == 2 ? argv[1] : ".";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  bool ok = true;
  for (const auto& [name, write] :
       {std::pair{"device.emu", &WriteDeviceEmu}, std::pair{"device_mini.emu", &WriteMiniEmu}}) {
    if (!write(folder / name)) {
      std::fprintf(stderr, "velmora-emu: cannot write %s\n", (folder / name).c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
