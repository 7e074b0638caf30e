#pragma once

// What a session window needs from the settings, as a value built once from
// Settings() and ProgramPaths() (tests build their own).

#include <QString>

#include "acquisition/device.h"
#include "storage/settings.h"

namespace velmora {

struct TSessionConfig {
  QString ProgramFolder;  // drivers, emulation files, "Pics/", "Sounds/"; ends with "/"
  QString DataFolder;     // where a "device.emu" capture goes; empty: ProgramFolder
  TDeviceModel DeviceType = TDeviceModel::EcgRecorder;
  bool EmulationDevice = false;
  bool DeviceWriteEmuData = false;
  QString BeepSound;  // full path of the beat sound; empty: no sound is set
  // The clock behind emulation pacing; null: the steady clock.
  const TMonotonicClock* Clock = nullptr;

  // The ECG recorder is configured: ECG records are written.
  bool IsEcgConfigured() const { return DeviceType == TDeviceModel::EcgRecorder; }
  QString PicsFolder() const { return ProgramFolder + QStringLiteral("Pics/"); }
  TDeviceOptions DeviceOptions() const;
};

// The settings of this run (Settings(), ProgramPaths()).
TSessionConfig SessionConfigFromSettings();

}  // namespace velmora
