/*
 * Plays a serial device behind a USB bridge: command bytes go in through Write, and replies and
 * sample bytes come out through Read. No thread produces the stream; Pump works out from the wall
 * clock how much is due, so Purge, QueueStatus, Read and Write call it before they touch the
 * queue. Command parses the bytes, sets the mask and starts or stops streaming, and the two
 * subclasses supply descriptions and samples through virtual methods. Those methods run with
 * mutex_ already held and must not call the locking public ones.
 */
#include "drivers/d2xx/sim_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "drivers/d2xx/sim_encoding.h"

namespace velmora::sim {
namespace {

// What a bridge's receive buffer holds before it drops what keeps coming.
constexpr size_t kQueueLimit = 64 * 1024;
// A stream file larger than this is not a capture; it is cut here.
constexpr std::streamsize kStreamFileLimit = 64 << 20;

void PutU16(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value & 0xFF);
  out[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* out, uint32_t value) {
  PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
  PutU16(out + 2, static_cast<uint16_t>(value >> 16));
}

// Uses the offsets of TDeviceInfo, low byte first. At most 7 characters of the type go over the
// zeroed block, so byte 7 stays NUL.
void PutDescription(uint8_t* out, const char* type, uint16_t version, uint16_t day, uint16_t month,
                    uint16_t year, uint32_t channels) {
  std::memset(out, 0, 32);
  std::memcpy(out, type, std::min<size_t>(std::strlen(type), 7));
  PutU16(out + 8, version);
  PutU16(out + 10, day);
  PutU16(out + 12, month);
  PutU16(out + 14, year);
  PutU32(out + 16, channels);
}

void PutChannel(uint8_t* out, const char* name, const char* unit, uint32_t rate) {
  std::memset(out, 0, 32);
  std::memcpy(out, name, std::min<size_t>(std::strlen(name), 15));
  std::memcpy(out + 16, unit, std::min<size_t>(std::strlen(unit), 7));
  PutU32(out + 24, rate);
}

}  // namespace

SimSettings SimSettingsFromEnvironment() {
  SimSettings settings;
  if (const char* faults = std::getenv("VELMORA_D2XX_SIM_FAULT")) {
    std::stringstream list(faults);
    std::string fault;
    while (std::getline(list, fault, ',')) {
      SimFaults& f = settings.faults;
      f.mute |= fault == "mute";
      f.wrong_type |= fault == "wrongtype";
      f.short_description |= fault == "shortdesc";
      f.reject_mask |= fault == "nomask";
      f.silent_mask |= fault == "nomaskreply";
      f.write_fails |= fault == "nowrite";
      f.start_fails |= fault == "nostart";
    }
  }
  if (const char* speed = std::getenv("VELMORA_D2XX_SIM_SPEED")) {
    const double value = std::atof(speed);
    // Text that is not a number gives 0 from atof, fails this range and leaves the speed at 1.0.
    if (value >= 0.1 && value <= 100.0) {
      settings.speed = value;
    }
  }
  if (const char* file = std::getenv("VELMORA_D2XX_STREAM")) {
    settings.stream_file = file;
  }
  return settings;
}

bool SimDevice::Attach(const SimSettings& settings) {
  std::lock_guard lock(mutex_);
  if (attached_) {
    return false;
  }
  attached_ = true;
  settings_ = settings;
  // Only the connection's own state starts afresh; queue_, mask_ and streaming_ carry over from
  // the previous session.
  baud_ = 9600;
  read_timeout_ms_ = 0;
  command_.clear();
  return true;
}

void SimDevice::Detach() {
  std::lock_guard lock(mutex_);
  attached_ = false;  // the device itself keeps streaming if nobody stopped it
}

FT_STATUS SimDevice::SetBaudRate(ULONG baud_rate) {
  if (baud_rate < 300 || baud_rate > 3000000) {
    return FT_INVALID_BAUD_RATE;
  }
  std::lock_guard lock(mutex_);
  baud_ = baud_rate;
  return FT_OK;
}

FT_STATUS SimDevice::SetTimeouts(ULONG read_ms) {
  std::lock_guard lock(mutex_);
  read_timeout_ms_ = read_ms;
  return FT_OK;
}

FT_STATUS SimDevice::Purge(ULONG mask) {
  std::lock_guard lock(mutex_);
  if ((mask & FT_PURGE_RX) != 0) {
    // Bytes already due must be generated before the clear, or the next Pump would deliver them
    // after the purge.
    Pump();
    queue_.clear();
  }
  if ((mask & FT_PURGE_TX) != 0) {
    command_.clear();
  }
  return FT_OK;
}

FT_STATUS SimDevice::QueueStatus(DWORD* bytes_waiting) {
  std::lock_guard lock(mutex_);
  Pump();
  *bytes_waiting = static_cast<DWORD>(queue_.size());
  return FT_OK;
}

FT_STATUS SimDevice::Read(uint8_t* buffer, DWORD size, DWORD* bytes_read) {
  Clock::time_point deadline;
  bool timed;
  {
    std::lock_guard lock(mutex_);
    timed = read_timeout_ms_ != 0;
    deadline = Clock::now() + std::chrono::milliseconds(read_timeout_ms_);
  }
  // Wait (unlocked) until enough bytes arrived or the read time-out passed.
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      Pump();
      // Ends with enough bytes, at the deadline, or when there is neither a time-out nor a stream
      // to bring more. The last two can return a short count with FT_OK: 40 bytes queued for a
      // request of 100 give 40. An untimed read during streaming waits for the full size or for
      // the stream to stop.
      if (queue_.size() >= size || (timed && Clock::now() >= deadline) || (!timed && !streaming_)) {
        const DWORD count = static_cast<DWORD>(std::min<size_t>(size, queue_.size()));
        std::copy_n(queue_.begin(), count, buffer);
        queue_.erase(queue_.begin(), queue_.begin() + count);
        *bytes_read = count;
        return FT_OK;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

FT_STATUS SimDevice::Write(const uint8_t* buffer, DWORD size, DWORD* bytes_written) {
  std::lock_guard lock(mutex_);
  if (settings_.faults.write_fails ||
      (settings_.faults.start_fails && size > 0 && buffer[0] == 0xC0)) {
    return settings_.faults.write_fails ? FT_IO_ERROR : FT_FAILED_TO_WRITE_DEVICE;
  }
  *bytes_written = size;
  // At the wrong baud rate the device sees only noise and answers nothing.
  if (baud_ != Baud() || settings_.faults.mute) {
    return FT_OK;
  }
  // Samples due by now are queued first, made with the old mask and ahead of any reply. Without
  // this a stop command would lose them.
  Pump();
  for (DWORD i = 0; i < size; ++i) {
    Command(buffer[i]);
  }
  return FT_OK;
}

void SimDevice::Command(uint8_t byte) {
  command_.push_back(byte);
  const uint8_t code = command_[0];
  // 0xA2 and 0xB2 take two parameter bytes, which may arrive in separate writes; the bytes wait in
  // command_ until the command is complete.
  const size_t length = (code == 0xA2 || code == 0xB2) ? 3 : 1;
  if (command_.size() < length) {
    return;
  }
  std::vector<uint8_t> command;
  command.swap(command_);
  uint8_t description[32];
  switch (code) {
    case 0x90:
      Describe(description);
      if (settings_.faults.wrong_type) {
        // Byte 6 is the seventh type character: ECGREC2 turns into ECGREC1, PULSOR into PULSOR1.
        description[6] = static_cast<uint8_t>(description[6] == '1' ? '3' : '1');
      }
      Reply(EncodeDescription(description));
      break;
    case 0xA2:
      if (command[1] < ChannelCount() && command[2] == 0) {
        DescribeChannel(command[1], description);
        Reply(EncodeDescription(description));
      }
      break;
    case 0xB2: {
      const uint32_t wanted = command[1] | (uint32_t{command[2]} << 8);
      // Two channels give valid = 3, so masks 1 to 3 pass while 0 and 4 are refused. A refusal
      // keeps the previous mask_.
      const uint32_t valid = (1u << ChannelCount()) - 1;
      const bool accepted = wanted != 0 && (wanted & ~valid) == 0 && !settings_.faults.reject_mask;
      if (accepted) {
        mask_ = wanted;
      }
      if (!settings_.faults.silent_mask) {
        Reply({static_cast<uint8_t>(accepted ? 0x80 : 0x81)});
      }
      break;
    }
    case 0xC0:
      // A start during streaming begins again from zero. The clock and the subclass's counters are
      // reset together because Pump measures from stream_start_.
      streaming_ = true;
      stream_start_ = Clock::now();
      BeginStream();
      break;
    case 0xD0:
      streaming_ = false;
      break;
    default:
      break;  // unknown commands are ignored
  }
}

void SimDevice::Reply(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> reply = bytes;
  // The one-byte mask reply is left alone; cutting two wire bytes removes one description byte.
  if (settings_.faults.short_description && reply.size() == 64) {
    reply.resize(62);
  }
  for (uint8_t b : reply) {
    if (queue_.size() < kQueueLimit) {
      queue_.push_back(b);
    }
  }
}

void SimDevice::Pump() {
  if (!streaming_) {
    return;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - stream_start_).count();
  std::vector<uint8_t> bytes;
  // StreamUntil counts these bytes as sent even if the loop below drops them, so a full queue
  // leaves a gap in the signal, not a delay. At speed 2, 3 s of wall time ask for 6 s of signal.
  StreamUntil(elapsed * settings_.speed, bytes);
  for (uint8_t b : bytes) {
    if (queue_.size() >= kQueueLimit) {
      break;  // a full receive buffer drops what keeps coming
    }
    queue_.push_back(b);
  }
}

void SimRecorder::Describe(uint8_t out[32]) const {
  PutDescription(out, "ECGREC2", 0x0105, 12, 3, 2012, 2);
}

void SimRecorder::DescribeChannel(uint32_t channel, uint8_t out[32]) const {
  if (channel == 0) {
    PutChannel(out, "ECG", "uV", SyntheticHeart::kSampleRate);
  } else {
    PutChannel(out, "Temperature", "C", SyntheticHeart::kSampleRate);
  }
}

// Opening at the end makes tellg give the size, and gcount then trims the buffer to what was
// really read. A file that cannot be opened still returns true with no bytes, so the device
// streams nothing instead of its own signal.
bool SimDevice::LoadStreamFile() {
  file_bytes_.clear();
  file_sent_ = 0;
  if (settings_.stream_file.empty()) {
    return false;
  }
  std::ifstream file(settings_.stream_file, std::ios::binary | std::ios::ate);
  const std::streamsize end = file ? static_cast<std::streamsize>(file.tellg()) : 0;
  const std::streamsize size = std::clamp<std::streamsize>(end, 0, kStreamFileLimit);
  file_bytes_.resize(static_cast<size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(file_bytes_.data()), size);
  file_bytes_.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return true;
}

// Takes a total since stream start, not an increment. Past the end of the file it appends nothing
// but still returns true, so the synthetic signal never takes over.
bool SimDevice::ReplayUntil(size_t due_bytes, std::vector<uint8_t>& out) {
  if (settings_.stream_file.empty()) {
    return false;
  }
  due_bytes = std::min(due_bytes, file_bytes_.size());
  if (due_bytes > file_sent_) {
    out.insert(out.end(), file_bytes_.begin() + static_cast<std::ptrdiff_t>(file_sent_),
               file_bytes_.begin() + static_cast<std::ptrdiff_t>(due_bytes));
    file_sent_ = due_bytes;
  }
  return true;
}

void SimRecorder::BeginStream() {
  heart_ = std::make_unique<SyntheticHeart>();
  samples_sent_ = 0;
  LoadStreamFile();
}

// At 500 samples per second, 2 s make 1000 samples due. The 16384-sample cap on catching up
// matches the queue: one channel takes 4 bytes per sample, which is 65536 bytes, exactly
// kQueueLimit.
void SimRecorder::StreamUntil(double signal_seconds, std::vector<uint8_t>& out) {
  const int64_t due = static_cast<int64_t>(signal_seconds * SyntheticHeart::kSampleRate);
  // Nobody read for a long while: what the queue cannot hold is lost anyway.
  samples_sent_ = std::max(samples_sent_, due - 16384);
  // A capture plays at the wire rate of two channels: 8 bytes per sample.
  if (ReplayUntil(static_cast<size_t>(std::max<int64_t>(due, 0)) * 8, out)) {
    return;
  }
  uint16_t values[32] = {};
  for (; samples_sent_ < due; ++samples_sent_) {
    values[0] = EcgToRaw(heart_->EcgMicrovolts(samples_sent_));
    values[1] = TemperatureToRaw(heart_->TemperatureCelsius(samples_sent_));
    AppendRecorderSample(out, values, mask());
  }
}

void SimPulseSensor::Describe(uint8_t out[32]) const {
  PutDescription(out, "PULSOR", 0x0102, 15, 9, 2011, 1);
}

void SimPulseSensor::DescribeChannel(uint32_t, uint8_t out[32]) const {
  PutChannel(out, "RR", "ms", 4);
}

void SimPulseSensor::BeginStream() {
  heart_ = std::make_unique<SyntheticHeart>();
  samples_sent_ = 0;
  // Beat 0 has no beat before it, so the first interval that can be reported ends with beat 1.
  next_beat_ = 1;
  LoadStreamFile();
}

void SimPulseSensor::StreamUntil(double signal_seconds, std::vector<uint8_t>& out) {
  const int64_t due = static_cast<int64_t>(signal_seconds / kSamplePeriod);
  if (ReplayUntil(static_cast<size_t>(std::max<int64_t>(due, 0)) * 2, out)) {
    return;
  }
  samples_sent_ = std::max(samples_sent_, due - 16384);
  uint16_t values[32] = {};
  for (; samples_sent_ < due; ++samples_sent_) {
    const double sample_end = static_cast<double>(samples_sent_ + 1) * kSamplePeriod;
    values[0] = 0;
    // A sample goes out only once its quarter second is over: a beat at 1.6 s lands in sample 6,
    // which ends at 1.75 s. The loop also catches up after skipped samples, and the latest beat's
    // interval wins.
    while (heart_->BeatTime(next_beat_) <= sample_end) {
      values[0] = static_cast<uint16_t>(std::lround(heart_->Interval(next_beat_)));
      ++next_beat_;
    }
    AppendPulseSample(out, values, mask());
  }
}

}  // namespace velmora::sim
