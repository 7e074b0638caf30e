/*
 * Binds a driver library's entry points at run time and turns its frames into ECG samples or pulse
 * beats. The constructors load the driver; Open then starts a device or a replay, Read hands out
 * one frame per call, and Close ends either. Open refuses to run without a loaded driver, even for
 * a replay. Both device classes share the base's library handle, device handle and entry table,
 * and the device must be closed while that table is still bound.
 */
#include "acquisition/device.h"

#include <dlfcn.h>

#include <QDir>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace velmora {

// --- TDeviceBase ---------------------------------------------------------------

TDeviceBase::TDeviceBase(TDeviceOptions options) : Options(std::move(options)) {}

TDeviceBase::~TDeviceBase() {
  UnloadDriver();
}

// Any earlier library is dropped first, so after a failure no entry of the old one stays callable.
bool TDeviceBase::LoadDriver(const char* fileName) {
  UnloadDriver();
  const QByteArray path = QFile::encodeName(QDir(Options.ProgramFolder).filePath(fileName));
  // RTLD_NOW makes a library with unresolved functions fail here and not at a later call in
  // mid-session. RTLD_LOCAL keeps its generic names, such as Open and Read, from resolving symbols
  // of libraries loaded later.
  DLLHandle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  if (DLLHandle == nullptr) {
    return false;  // a missing driver is the session's to report
  }
  struct Entry {
    const char* name;
    void** target;
  };
  const Entry entries[] = {
      {"Open", reinterpret_cast<void**>(&Entries.Open)},
      {"Close", reinterpret_cast<void**>(&Entries.Close)},
      {"Start", reinterpret_cast<void**>(&Entries.Start)},
      {"Stop", reinterpret_cast<void**>(&Entries.Stop)},
      {"Read", reinterpret_cast<void**>(&Entries.Read)},
  };
  for (const Entry& entry : entries) {
    // Cleared before each lookup, so that an error number left by some earlier call is not
    // reported as this one's.
    errno = 0;
    dlerror();
    *entry.target = dlsym(DLLHandle, entry.name);
    if (*entry.target == nullptr) {
      // dlsym keeps no error number; "not found" stands for it then.
      const int code = errno != 0 ? errno : ENOENT;
      if (Options.ShowMessage) {
        Options.ShowMessage(QStringLiteral("Error Load Proc -%1; %2")
                                .arg(QString::fromLatin1(entry.name))
                                .arg(code),
                            QStringLiteral("Error"));
      }
      UnloadDriver();  // nothing half bound
      return false;
    }
  }
  IsDLLLoaded = true;
  return true;
}

// Clears the entries along with the library, as they would point into unmapped code. Calling it
// again does nothing more, which lets both the derived and the base destructor do so. DeviceHandle
// is left alone: close the device first, because CloseDevice skips the driver's Stop and Close
// once IsDLLLoaded is false.
void TDeviceBase::UnloadDriver() {
  if (DLLHandle != nullptr) {
    dlclose(DLLHandle);
  }
  DLLHandle = nullptr;
  Entries = {};
  IsDLLLoaded = false;
}

bool TDeviceBase::HasDriverEntries() const {
  return Entries.Open && Entries.Close && Entries.Start && Entries.Stop && Entries.Read;
}

bool TDeviceBase::OpenFirstDevice() {
  void* handle = DriverOpen(nullptr);
  // Both a null pointer and the all-bits-set value count as no device, and both are stored as
  // kNoDevice, so later checks need only one comparison.
  if (handle == nullptr || reinterpret_cast<uintptr_t>(handle) == kNoDevice) {
    DeviceHandle = kNoDevice;
    return false;
  }
  DeviceHandle = reinterpret_cast<uintptr_t>(handle);
  return true;
}

void TDeviceBase::CloseDevice() {
  if (!Options.EmulationDevice && DeviceHandle != kNoDevice && IsDLLLoaded) {
    Entries.Stop(Handle());
    Entries.Close(Handle());
  }
  // Reset only after the calls above, which take the handle from this field. A second close then
  // finds kNoDevice and makes no driver calls.
  DeviceHandle = kNoDevice;
}

QString TDeviceBase::ProgramFile(const char16_t* name) const {
  return QDir(Options.ProgramFolder).filePath(QString::fromUtf16(name));
}

// --- TDevice -------------------------------------------------------------------

TDevice::TDevice(TDeviceOptions options) : TDeviceBase(std::move(options)), Playback(Clock()) {
  // A failed load does not stop construction; it shows up as Open returning false. ShowMessage may
  // be called from here, so it must be usable before the constructor returns.
  LoadDriver(kEcgDriverFile);
}

TDevice::~TDevice() {
  // Close comes before the unload because stopping the device needs the bound entries.
  Close();
  UnloadDriver();
}

void TDevice::SetupECG(bool Manual, float Thresh, float Skip) {
  Chain.SetupECG(Manual, Thresh, Skip);
}

bool TDevice::Open() {
  if (!IsDLLLoaded) {
    return false;
  }
  // Ends an earlier run, including a handle kept after a failed start, before the chain is reset
  // for the new one.
  Close();
  Reset();
  if (Options.EmulationDevice) {
    Playback.Open(ProgramFile(kEcgEmulationFile));  // a missing file just gives no frames
    return true;
  }
  if (!OpenFirstDevice()) {
    return false;
  }
  if (!DriverStart(VELMORA_RECORDER_CHANNELS)) {
    return false;  // the handle stays for the next Close
  }
  if (Options.DeviceWriteEmuData) {
    // An installed program's folder is read-only: the capture goes to the data folder.
    const QString folder =
        Options.CaptureFolder.isEmpty() ? Options.ProgramFolder : Options.CaptureFolder;
    // Playback looks for this file name in the program folder, so a capture written to another
    // folder is not what a later replay opens.
    Capture.Open(QDir(folder).filePath(QString::fromUtf16(kEcgEmulationFile)));
  }
  return true;
}

bool TDevice::Close() {
  CloseDevice();
  Playback.Close();
  Capture.Close();
  return true;
}

void TDevice::Reset() {
  Chain.Reset();
}

bool TDevice::Read(TEcgSample& sample) {
  if (DeviceHandle == kNoDevice && !Options.EmulationDevice) {
    return false;
  }
  float raw;
  if (Options.EmulationDevice) {
    float temperature;
    if (!Playback.Next(raw, temperature)) {
      return false;
    }
  } else {
    const void* data = DriverRead();
    if (data == nullptr) {
      return false;
    }
    TDataFrame frame;
    // Copied out because the driver returns an untyped pointer, which need not be aligned for
    // TDataFrame.
    std::memcpy(&frame, data, sizeof frame);
    raw = frame.Values[0];
    if (Options.DeviceWriteEmuData) {
      Capture.Append(frame.Values[0], frame.Values[1]);  // raw, before inversion and filters
    }
  }
  const EcgChainSample out = Chain.Put(raw);
  // Callers reuse one sample in a loop, so without this the beat of an earlier frame would still
  // show on a frame that has none.
  sample = TEcgSample{};
  sample.Time = out.time;
  sample.Value = out.ecg;
  if (out.beat) {
    sample.HasBeat = true;
    sample.RR = out.pulseValue;
    sample.RTime = out.pulseTime;
    sample.RValue = out.pulseEcgValue;
  }
  return true;
}

// --- TDeviceMini ---------------------------------------------------------------

TDeviceMini::TDeviceMini(TDeviceOptions options)
    : TDeviceBase(std::move(options)), Playback(Clock()) {
  LoadDriver(kMiniDriverFile);
}

TDeviceMini::~TDeviceMini() {
  Close();
  UnloadDriver();
}

bool TDeviceMini::Open() {
  if (!IsDLLLoaded) {
    return false;
  }
  Close();
  Reset();
  // Reset clears only GlobalCounter, so the sum is restarted here; a Reset during a run leaves the
  // beat times going on.
  PulseTimeSum = 0;
  if (Options.EmulationDevice) {
    Playback.Open(ProgramFile(kMiniEmulationFile));
    return true;
  }
  if (!OpenFirstDevice()) {
    return false;
  }
  return DriverStart(VELMORA_PULSE_CHANNELS);  // the pulse sensor captures nothing
}

bool TDeviceMini::Close() {
  CloseDevice();
  Playback.Close();
  return true;
}

void TDeviceMini::Reset() {
  GlobalCounter = 0;
}

bool TDeviceMini::Read(TPulseBeat& beat) {
  if (DeviceHandle == kNoDevice && !Options.EmulationDevice) {
    return false;
  }
  uint16_t value;
  if (Options.EmulationDevice) {
    const std::optional<int> next = Playback.Next();
    if (!next) {
      return false;
    }
    value = static_cast<uint16_t>(*next);
  } else {
    const void* frame = DriverRead();
    if (frame == nullptr) {
      return false;
    }
    // Channel 0: the RR interval in ms.
    std::memcpy(&value, static_cast<const char*>(frame) + offsetof(TPulseFrame, Values),
                sizeof value);
  }
  beat.RR = value;
  if (value == 0) {
    return false;  // no new beat; RR tells a frame came
  }
  // The time is taken before the interval is added: intervals of 800 and 810 ms give beats at 0
  // and 800, and leave the sum at 1610.
  beat.Time = PulseTimeSum;
  PulseTimeSum += value;
  return true;
}

}  // namespace velmora
