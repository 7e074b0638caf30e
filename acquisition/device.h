#pragma once

// The device access layer the session windows hold: it loads the driver library
// of the configured device model from the program folder, opens and starts the
// device (or replays an emulation file) and turns each data frame into what a
// session needs. TDevice drives the ECG recorder ("ecgrec_v2.so") through the
// ECG chain; TDeviceMini the pulse sensor ("pulsor.so"), which reports RR
// intervals itself.
//
// Use (all on one thread, from the session's timer):
//   TDevice device(options);
//   if (!device.Open()) { ...warn, end the session... }
//   float t, ecg, rr, beatTime, amplitude;
//   while (device.Read(t, ecg, rr, beatTime, amplitude)) { ...rr > 0 is a beat... }
//   device.Close();

#include <QString>
#include <cstdint>
#include <functional>

#include "acquisition/ecg_chain.h"
#include "acquisition/emulation.h"

namespace velmora {

// The drivers' plain C entry points.
using TDLLOpen = void* (*)(const char* serial);
using TDLLClose = int32_t (*)(void* handle);
using TDLLStart = int32_t (*)(void* handle, uint32_t mask);
using TDLLStop = int32_t (*)(void* handle);
using TDLLRead = void* (*)(void* handle);

// The ECG recorder's data frame: channel values and the sample counter.
struct TDataFrame {
  float Values[32];
  uint32_t Cycles;
};
static_assert(sizeof(TDataFrame) == 132);
using PDataFrame = TDataFrame*;

inline constexpr char kEcgDriverFile[] = "ecgrec_v2.so";
inline constexpr char kMiniDriverFile[] = "pulsor.so";

// What the application hands the device layer: the program folder (drivers and
// emulation files lie there), the two emulation settings, the clock that paces
// playback, and how to show the "Error Load Proc -" message box.
struct TDeviceOptions {
  QString ProgramFolder;
  bool EmulationDevice = false;            // "EmulationDevice" = "1"
  bool DeviceWriteEmuData = false;         // "DeviceWriteEmuData" = "1"
  const TMonotonicClock* Clock = nullptr;  // null: the steady clock
  std::function<void(const QString& text, const QString& caption)> ShowMessage;
};

class TDeviceBase {
 public:
  // DeviceHandle when no device is open: all bits set.
  static constexpr uintptr_t kNoDevice = ~uintptr_t{0};

  explicit TDeviceBase(TDeviceOptions options);
  virtual ~TDeviceBase();
  TDeviceBase(const TDeviceBase&) = delete;
  TDeviceBase& operator=(const TDeviceBase&) = delete;

  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual bool Read(float& Time, float& ECGValue, float& PulseValue, float& PulseTime,
                    float& PulseECGValue) = 0;
  virtual void Reset() = 0;

  // Loads `fileName` from the program folder and binds the five entry points.
  // A library without one of them shows "Error Load Proc -<name>; <code>".
  bool LoadDriver(const char* fileName);
  void UnloadDriver();

  bool IsDLLLoaded = false;
  uintptr_t DeviceHandle = kNoDevice;
  void* DLLHandle = nullptr;
  TDLLOpen _Open = nullptr;
  TDLLClose _Close = nullptr;
  TDLLStart _Start = nullptr;
  TDLLStop _Stop = nullptr;
  TDLLRead _Read = nullptr;

 protected:
  void* Handle() const { return reinterpret_cast<void*>(DeviceHandle); }
  // _Open(null): the first device the driver finds; false when there is none.
  bool OpenFirstDevice();
  // Stops and closes an open device (not in emulation).
  void CloseDevice();
  QString ProgramFile(const char16_t* name) const;
  const TMonotonicClock& Clock() const { return Options.Clock ? *Options.Clock : SteadyClock(); }

  TDeviceOptions Options;
};

// The ECG recorder: 500 frames per second through inversion, filters and both
// beat detectors.
class TDevice : public TDeviceBase {
 public:
  explicit TDevice(TDeviceOptions options);
  ~TDevice() override;

  // Detector choice and the threshold detector's drop (uV) and dead time (ms).
  void SetupECG(bool Manual, float Thresh, float Skip);

  bool Open() override;
  bool Close() override;  // always true
  void Reset() override;
  // One frame at most: its time (s), filtered ECG (uV) and, at a beat, the RR
  // interval (ms), R-wave time (s) and amplitude (uV); PulseValue is -1 and the
  // other two keep their values when there is no beat. False: no frame.
  bool Read(float& Time, float& ECGValue, float& PulseValue, float& PulseTime,
            float& PulseECGValue) override;

  bool IsManual() const { return Chain.IsManual(); }
  void SetManual(bool manual) { Chain.SetManual(manual); }
  bool IsECGInvert() const { return Chain.IsECGInvert(); }
  void SetECGInvert(bool invert) { Chain.SetECGInvert(invert); }
  bool IsFiltered() const { return Chain.IsFiltered(); }
  int32_t GlobalCounter() const { return Chain.GlobalCounter(); }
  EcgChain& ECG() { return Chain; }

 private:
  EcgChain Chain;
  TEmuPlayback Playback;
  TEmuCapture Capture;
};

// The pulse sensor: RR intervals as the device reports them.
class TDeviceMini : public TDeviceBase {
 public:
  explicit TDeviceMini(TDeviceOptions options);
  ~TDeviceMini() override;

  bool Open() override;
  bool Close() override;  // always true
  void Reset() override;
  // The pulse sensor has no samples to give; always false.
  bool Read(float& Time, float& ECGValue, float& PulseValue, float& PulseTime,
            float& PulseECGValue) override;
  // The next beat: its interval (ms) and the sum of the intervals before it
  // since Open (ms). False when nothing new came, or the value was 0 (no beat;
  // PulseValue then holds 0).
  bool Read(float& PulseValue, float& PulseTime);

  int32_t GlobalCounter = 0;
  float PulseTimeSum = 0;

 private:
  TEmuMiniPlayback Playback;
};

}  // namespace velmora
