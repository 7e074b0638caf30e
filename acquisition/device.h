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
//   TEcgSample sample;
//   while (device.Read(sample)) { ...sample.HasBeat: a beat with its RR... }
//   device.Close();

#include <QString>
#include <cstdint>
#include <functional>

#include "acquisition/ecg_chain.h"
#include "acquisition/emulation.h"
#include "drivers/driver_interface.h"

namespace velmora {

// One ECG frame as TDevice::Read gives it.
struct TEcgSample {
  double Time = 0;       // s from the first sample of the run
  float Value = 0;       // filtered ECG, uV
  bool HasBeat = false;  // a beat was detected at this sample
  float RR = 0;          // ms, the interval ending at this beat (when HasBeat)
  double RTime = 0;      // s, time of the R wave (when HasBeat)
  float RValue = 0;      // uV, R-wave amplitude (when HasBeat)
};

// One beat as TDeviceMini::Read gives it.
struct TPulseBeat {
  float RR = 0;     // ms
  double Time = 0;  // ms, sum of the intervals before it since Open
};

inline constexpr char kEcgDriverFile[] = "ecgrec_v2.so";
inline constexpr char kMiniDriverFile[] = "pulsor.so";

// What the application hands the device layer: the program folder (drivers and
// emulation files lie there), the two emulation settings, the clock that paces
// playback, and how to show the "Error Load Proc -" message box.
struct TDeviceOptions {
  QString ProgramFolder;
  QString CaptureFolder;                   // where "device.emu" is captured; empty: ProgramFolder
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
  virtual void Reset() = 0;

  // Loads `fileName` from the program folder and binds the five entry points.
  // A library without one of them shows "Error Load Proc -<name>; <code>" and
  // leaves none bound.
  bool LoadDriver(const char* fileName);
  void UnloadDriver();
  // All five entry points are bound (the same as IsDLLLoaded, for tests that
  // check a broken library leaves nothing half bound).
  bool HasDriverEntries() const;

  bool IsDLLLoaded = false;
  uintptr_t DeviceHandle = kNoDevice;
  void* DLLHandle = nullptr;

 protected:
  // The driver's entry points on the open device (thin calls; the driver
  // checks the handle).
  void* DriverOpen(const char* serial) const { return Entries.Open(serial); }
  bool DriverStart(uint32_t mask) const { return Entries.Start(Handle(), mask) != 0; }
  const void* DriverRead() const { return Entries.Read(Handle()); }

  void* Handle() const { return reinterpret_cast<void*>(DeviceHandle); }
  // Opens the first device the driver finds; false when there is none.
  bool OpenFirstDevice();
  // Stops and closes an open device (not in emulation).
  void CloseDevice();
  QString ProgramFile(const char16_t* name) const;
  const TMonotonicClock& Clock() const { return Options.Clock ? *Options.Clock : SteadyClock(); }

  TDeviceOptions Options;

 private:
  struct DriverEntryPoints {
    TDLLOpen Open = nullptr;
    TDLLClose Close = nullptr;
    TDLLStart Start = nullptr;
    TDLLStop Stop = nullptr;
    TDLLRead Read = nullptr;
  };
  DriverEntryPoints Entries;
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
  // interval (ms), R-wave time (s) and amplitude (uV); without a beat those
  // three are 0. False: no frame now (`sample` is left as it was).
  bool Read(TEcgSample& sample);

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
  // The next beat: its interval (ms) and the sum of the intervals before it
  // since Open (ms). False when no frame came (`beat` is left as it was) or the
  // frame held 0, no beat (RR is then 0 and Time is left as it was).
  bool Read(TPulseBeat& beat);

  int32_t GlobalCounter = 0;
  double PulseTimeSum = 0;  // ms; 64 bits so that long runs keep whole milliseconds

 private:
  TEmuMiniPlayback Playback;
};

}  // namespace velmora
