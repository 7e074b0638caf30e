// A simulated device behind a simulated bridge: it takes command bytes, answers
// them, and streams samples in step with the wall clock (optionally sped up).
// Bytes wait in a bounded receive queue until the host reads or purges them.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/d2xx/bridge.h"
#include "drivers/d2xx/synthetic_heart.h"

namespace velmora::sim {

using Clock = std::chrono::steady_clock;

// Faults a test can ask for (VELMORA_D2XX_SIM_FAULT, comma-separated).
struct SimFaults {
  bool mute = false;               // "mute": answers nothing, streams nothing
  bool wrong_type = false;         // "wrongtype": reports another device type
  bool short_description = false;  // "shortdesc": description one byte short
  bool reject_mask = false;        // "nomask": refuses every channel mask
  bool silent_mask = false;        // "nomaskreply": no reply to the channel mask
  bool write_fails = false;        // "nowrite": every write fails
  bool start_fails = false;        // "nostart": the write of the start command fails
};

struct SimSettings {
  SimFaults faults;
  double speed = 1.0;       // VELMORA_D2XX_SIM_SPEED: signal time per wall time
  std::string stream_file;  // VELMORA_D2XX_STREAM: the device replays this file's bytes
};

SimSettings SimSettingsFromEnvironment();

class SimDevice {
 public:
  explicit SimDevice(std::string serial) : serial_(std::move(serial)) {}
  virtual ~SimDevice() = default;

  const std::string& serial() const { return serial_; }

  // Bridge side; each takes the device lock.
  bool Attach(const SimSettings& settings);  // false when already open
  void Detach();
  FT_STATUS SetBaudRate(ULONG baud_rate);
  FT_STATUS SetTimeouts(ULONG read_ms);
  FT_STATUS Purge(ULONG mask);
  FT_STATUS QueueStatus(DWORD* bytes_waiting);
  FT_STATUS Read(uint8_t* buffer, DWORD size, DWORD* bytes_read);
  FT_STATUS Write(const uint8_t* buffer, DWORD size, DWORD* bytes_written);

 protected:
  // The device's own part: its description, its baud rate and its stream.
  virtual ULONG Baud() const = 0;
  virtual void Describe(uint8_t out[32]) const = 0;
  virtual void DescribeChannel(uint32_t channel, uint8_t out[32]) const = 0;
  virtual uint32_t ChannelCount() const = 0;
  virtual void BeginStream() = 0;
  // Appends the stream bytes due by `signal_seconds` of signal time.
  virtual void StreamUntil(double signal_seconds, std::vector<uint8_t>& out) = 0;

  const SimSettings& settings() const { return settings_; }
  uint32_t mask() const { return mask_; }

  // VELMORA_D2XX_STREAM: the device plays this file's bytes instead of its own
  // stream. LoadStreamFile reads it (at stream start); ReplayUntil appends the
  // bytes up to `due_bytes`. Both false without a stream file.
  bool LoadStreamFile();
  bool ReplayUntil(size_t due_bytes, std::vector<uint8_t>& out);

 private:
  void Command(uint8_t byte);
  void Reply(const std::vector<uint8_t>& bytes);
  void Pump();  // moves due stream bytes into the queue

  std::mutex mutex_;
  std::string serial_;
  SimSettings settings_;
  bool attached_ = false;
  ULONG baud_ = 9600;  // a bridge's power-on default
  ULONG read_timeout_ms_ = 0;
  std::deque<uint8_t> queue_;
  std::vector<uint8_t> command_;
  uint32_t mask_ = 1;
  bool streaming_ = false;
  Clock::time_point stream_start_;
  std::vector<uint8_t> file_bytes_;
  size_t file_sent_ = 0;
};

class SimRecorder final : public SimDevice {
 public:
  using SimDevice::SimDevice;

 protected:
  ULONG Baud() const override { return 115200; }
  void Describe(uint8_t out[32]) const override;
  void DescribeChannel(uint32_t channel, uint8_t out[32]) const override;
  uint32_t ChannelCount() const override { return 2; }
  void BeginStream() override;
  void StreamUntil(double signal_seconds, std::vector<uint8_t>& out) override;

 private:
  std::unique_ptr<SyntheticHeart> heart_;
  int64_t samples_sent_ = 0;
};

class SimPulseSensor final : public SimDevice {
 public:
  using SimDevice::SimDevice;
  // One sample every quarter second: the interval of the beat that fell in
  // that quarter second, or 0 when none did. A stream file plays at two bytes
  // per quarter second.
  static constexpr double kSamplePeriod = 0.25;

 protected:
  ULONG Baud() const override { return 9600; }
  void Describe(uint8_t out[32]) const override;
  void DescribeChannel(uint32_t channel, uint8_t out[32]) const override;
  uint32_t ChannelCount() const override { return 1; }
  void BeginStream() override;
  void StreamUntil(double signal_seconds, std::vector<uint8_t>& out) override;

 private:
  std::unique_ptr<SyntheticHeart> heart_;
  int64_t samples_sent_ = 0;
  size_t next_beat_ = 1;
};

}  // namespace velmora::sim
