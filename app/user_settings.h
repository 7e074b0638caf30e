#pragma once

// What the operator chooses in the program itself (Settings / Language, Settings / Device)
// and the program remembers for the next start in the user's settings file. "options.ini"
// stays the installation's file: read, never written; a remembered choice overrides its
// "DeviceType" and "EmulationDevice", and the remembered language overrides
// "language.ini". This file is the one codec of those values.

#include <QString>

#include <memory>
#include <optional>

#include "storage/settings.h"

class QSettings;

namespace velmora {

// The beat source a session opens: a device model, real or replayed from its emulation
// file.
struct TDeviceChoice {
  TDeviceModel Model = TDeviceModel::EcgRecorder;
  bool Emulation = false;
  bool operator==(const TDeviceChoice&) const = default;
};

// The choice the settings of this run make.
TDeviceChoice DeviceChoiceOf(const TSettings& settings);
// `settings` with the device and emulation of `choice`.
TSettings WithDeviceChoice(TSettings settings, const TDeviceChoice& choice);

// What is remembered: nothing, or a choice; values that cannot be read count as nothing.
struct TUserChoices {
  std::optional<TDeviceChoice> Device;
  QString Language;  // empty: "language.ini" decides
};

TUserChoices ReadUserChoices(const QSettings& store);
// Each writes its value and flushes the store; false with `error` set when it could not
// be written (the previous file stays as it was).
bool WriteDeviceChoice(QSettings& store, const TDeviceChoice& choice, QString* error);
bool WriteLanguageChoice(QSettings& store, const QString& language, QString* error);

// The user's settings file of the program ("$XDG_CONFIG_HOME/Velmora/Velmora.ini").
std::unique_ptr<QSettings> OpenUserSettings();

}  // namespace velmora
