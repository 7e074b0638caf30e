// velmora-emu: writes the emulation files that let the program run without a
// device, from the same synthetic heart the simulated bridge streams:
//   "device.emu"      5 minutes of the ECG recorder's frames (ECG uV and
//                     temperature degrees C as 32-bit floats), produced by
//                     encoding each sample as the recorder sends it and
//                     decoding it with the driver's own stream decoder;
//   "device_mini.emu" the RR intervals of the same beats, in ms, one a line.
// Each file is written beside its place and renamed into it only when complete, so
// a full disk leaves the previous files as they were (exit status 2 then).
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "acquisition/record_codec.h"
#include "drivers/d2xx/sim_encoding.h"
#include "drivers/d2xx/synthetic_heart.h"
#include "drivers/ecgrec/ecg_stream_decoder.h"
#include "platform/command_line.h"
#include "platform/whole_file.h"

namespace {

constexpr int kSeconds = 5 * 60;

constexpr std::string_view kProgram = "velmora-emu";

bool WriteDeviceEmu(const std::filesystem::path& file, std::string& error) {
  using namespace velmora;
  driver::FrameRing ring;
  if (!ring.Allocate(ecgrec::kFrameBytes, ecgrec::kRingFrames)) {
    error = "out of memory";
    return false;
  }
  ring.Reset();
  ecgrec::EcgStreamDecoder decoder(ring);
  decoder.Reset(3);
  sim::SyntheticHeart heart;
  std::string out;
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
      TRecordPair channels;  // the frame's first two values: ECG and temperature
      std::memcpy(&channels.Time, frame, sizeof channels.Time);
      std::memcpy(&channels.Value, frame + sizeof channels.Time, sizeof channels.Value);
      unsigned char record[kRecordSize];
      EncodeRecord(channels, record);
      out.append(reinterpret_cast<const char*>(record), sizeof record);
    }
  }
  return WriteFileAtomically(file, out, error);
}

bool WriteMiniEmu(const std::filesystem::path& file, std::string& error) {
  velmora::sim::SyntheticHeart heart;
  std::string out;
  for (size_t i = 1; heart.BeatTime(i) < kSeconds; ++i) {
    out += std::to_string(static_cast<long>(heart.Interval(i) + 0.5));
    out += "\r\n";
  }
  return velmora::WriteFileAtomically(file, out, error);
}

int Run(int argc, char** argv) {
  using velmora::tools::kExitFailed;
  constexpr char kUsage[] =
      "usage: velmora-emu [FOLDER]\n"
      "Writes device.emu and device_mini.emu into FOLDER (default: .).\n";
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::cout << kUsage;
    return velmora::tools::kExitOk;
  }
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::cerr << kUsage;
    return kExitFailed;
  }
  const std::filesystem::path folder = argc == 2 ? argv[1] : ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    velmora::tools::ReportError(kProgram, folder.string() + ": cannot create: " + ec.message());
    return kExitFailed;
  }
  int status = velmora::tools::kExitOk;
  for (const auto& [name, write] :
       {std::pair{"device.emu", &WriteDeviceEmu}, std::pair{"device_mini.emu", &WriteMiniEmu}}) {
    std::string error;
    if (!write(folder / name, error)) {
      velmora::tools::ReportError(kProgram, error);
      status = kExitFailed;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked(kProgram, argc, argv)) {
    return velmora::tools::kExitOk;
  }
  return velmora::tools::RunTool(kProgram, Run, argc, argv);
}
