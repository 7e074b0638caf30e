/*
 * Copies the program's settings and folders into a value for one session window, and derives from
 * it the options a device is opened with. The clock stays null here.
 */
#include "sessions/session_config.h"

#include <QMessageBox>

#include "storage/program_paths.h"

namespace velmora {

TDeviceOptions TSessionConfig::DeviceOptions() const {
  TDeviceOptions options;
  options.ProgramFolder = ProgramFolder;
  options.CaptureFolder = DataFolder;
  options.EmulationDevice = EmulationDevice;
  options.DeviceWriteEmuData = DeviceWriteEmuData;
  options.Clock = Clock;
  // The callback receives the text first, while QMessageBox wants the caption first, hence the
  // swapped arguments. The box has no parent window and blocks until it is closed.
  options.ShowMessage = [](const QString& text, const QString& caption) {
    QMessageBox::critical(nullptr, caption, text, QMessageBox::Ok);
  };
  return options;
}

TSessionConfig SessionConfigFromSettings() {
  const TSettings& settings = Settings();
  TSessionConfig config;
  config.ProgramFolder = ProgramPaths().ProgramFolder;
  config.DataFolder = ProgramPaths().DataFolder;
  config.DeviceType = settings.DeviceType;
  config.EmulationDevice = settings.EmulationDevice;
  config.DeviceWriteEmuData = settings.DeviceWriteEmuData;
  config.BeepSound = settings.BeepSound;
  return config;
}

}  // namespace velmora
