/*
 * Turns the lines of the options file into typed settings and holds the one set in force for the
 * run. Reading only returns a value; it becomes current when SetSettings stores it, and
 * SetEmulationDevice then changes one flag inside the stored value.
 */
#include "storage/settings.h"

#include <QFileInfo>

#include "storage/latin_case.h"
#include "storage/name_value_lines.h"
#include "storage/run_value.h"

namespace velmora {

using TCurrentSettings = TRunValue<TSettings>;

TSettingsFile ReadSettingsFile(const QString& optionsFile, const QString& soundsFolder) {
  TSettingsFile result;
  if (!QFileInfo(optionsFile).isFile() || !ReadTextLines(optionsFile, &result.CfgFile)) {
    return result;
  }
  const QStringList& lines = result.CfgFile;
  TSettings& s = result.Values;

  QString beep = TrimBlanks(ValueOfName(lines, u"BeepSound"));
  // A blank name is replaced, so once the file has been read BeepSound is not empty.
  if (beep.isEmpty()) {
    beep = QStringLiteral("beep004.wav");
  }
  s.BeepSound = soundsFolder + beep;
  s.EmulationDevice = ValueOfName(lines, u"EmulationDevice") == u"1";
  s.DeviceWriteEmuData = ValueOfName(lines, u"DeviceWriteEmuData") == u"1";
  // A file without this entry selects the recorder, while no file at all keeps the pulse sensor.
  s.DeviceType = SameTextLatin(ValueOfName(lines, u"DeviceType"), u"mini")
                     ? TDeviceModel::PulseSensor
                     : TDeviceModel::EcgRecorder;
  s.DefSesTime = ValueOfName(lines, u"DefSesTime");
  return result;
}

const TSettings& Settings() {
  return TCurrentSettings::Get();
}

void SetSettings(const TSettings& settings) {
  TCurrentSettings::Set(settings);
}

void SetEmulationDevice(bool on) {
  TCurrentSettings::Update([on](TSettings& settings) { settings.EmulationDevice = on; });
}

}  // namespace velmora
