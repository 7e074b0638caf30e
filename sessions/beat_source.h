#pragma once

// What a session reads each tick: everything the device buffered since the last tick,
// as one batch. TEcgBeatSource wraps the ECG recorder (samples, some carrying a beat);
// TPulseBeatSource the pulse sensor (beats only). Each owns its device for one run of
// a window's Execute.

#include <memory>
#include <vector>

#include "acquisition/device.h"

namespace velmora {

class TEcgBeatSource {
 public:
  explicit TEcgBeatSource(TDeviceOptions options);
  // Opens the device (or its emulation); false: the session cannot run.
  bool Open() { return Device.Open(); }
  void Close() { Device.Close(); }
  // Reads until the device has nothing more; the batch is cleared first.
  void Drain(std::vector<TEcgSample>& batch);

  TDevice Device;
};

class TPulseBeatSource {
 public:
  explicit TPulseBeatSource(TDeviceOptions options);
  bool Open() { return Device.Open(); }
  void Close() { Device.Close(); }
  // Reads until the device has nothing more (or reports a frame without a beat).
  void Drain(std::vector<TPulseBeat>& batch);

  TDeviceMini Device;
};

}  // namespace velmora
