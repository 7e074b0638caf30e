#pragma once

// The settings file "options.ini": read once while the main window is created, never
// written. Its values are global and readable by every part of the program; only the
// emulation switch changes later (the main window's menu).

#include <QString>
#include <QStringList>

namespace velmora {

enum class TDeviceModel {
  EcgRecorder,  // "DeviceType" other than "mini"
  PulseSensor,  // "DeviceType" = "mini" (any case), or no settings file at all
};

struct TSettings {
  // Full path of the beat sound ("Sounds/" + "BeepSound"); empty: no sound is set.
  QString BeepSound;
  bool EmulationDevice = false;     // replay emulation data instead of the device
  bool DeviceWriteEmuData = false;  // capture a real recorder's frames for emulation
  TDeviceModel DeviceType = TDeviceModel::PulseSensor;
  QString DefSesTime;  // initial text of the monitoring duration field ("mm:ss")
};

// What reading "options.ini" yields: its lines (kept by the main window as `CfgFile`)
// and the settings taken from them.
struct TSettingsFile {
  QStringList CfgFile;
  TSettings Values;
};

// Reads the settings file at `optionsFile`; the beat sound is looked for in
// `soundsFolder`. A missing or unreadable file leaves every setting in its initial
// state (no beat sound, pulse sensor, emulation and capture off, empty duration).
TSettingsFile ReadSettingsFile(const QString& optionsFile, const QString& soundsFolder);

// The settings of this run.
const TSettings& Settings();
void SetSettings(const TSettings& settings);
void SetEmulationDevice(bool on);

}  // namespace velmora
