/*
 * Translates the operator's device and language choices between program values and text entries in
 * a QSettings store, and moves a device choice into or out of the run's settings. Each writer sets
 * its entries and ends in a common flush, which turns the store's status into a result and a
 * message. Reading mirrors the texts written here, so a key or value spelling has to change on
 * both sides at once.
 */
#include "app/user_settings.h"

#include <QSettings>

namespace velmora {
namespace {

constexpr char kDeviceModelKey[] = "Device/Model";
constexpr char kDeviceEmulationKey[] = "Device/Emulation";
constexpr char kLanguageKey[] = "Language/Name";
constexpr char kEcgValue[] = "ecg";
constexpr char kPulseValue[] = "pulse";

// `error` is dereferenced without a null check when the flush fails, and stays untouched on
// success.
bool Flush(QSettings& store, QString* error) {
  store.sync();
  switch (store.status()) {
    case QSettings::NoError:
      return true;
    case QSettings::AccessError:
      *error = store.fileName() + QStringLiteral(": cannot be written");
      return false;
    case QSettings::FormatError:
      *error = store.fileName() + QStringLiteral(": not a settings file");
      return false;
  }
  // Reached only if the status is none of the enumerators above; counted as a failure without a
  // message.
  return false;
}

}  // namespace

TDeviceChoice DeviceChoiceOf(const TSettings& settings) {
  return {settings.DeviceType, settings.EmulationDevice};
}

// The settings come in by value, so the caller's copy keeps its device and the other fields pass
// through unchanged.
TSettings WithDeviceChoice(TSettings settings, const TDeviceChoice& choice) {
  settings.DeviceType = choice.Model;
  settings.EmulationDevice = choice.Emulation;
  return settings;
}

TUserChoices ReadUserChoices(const QSettings& store) {
  TUserChoices choices;
  const QString model = store.value(QLatin1StringView(kDeviceModelKey)).toString();
  const QVariant emulation = store.value(QLatin1StringView(kDeviceEmulationKey));
  // The match is exact: "True", "1" or a missing key (an empty string) makes the emulation
  // unknown.
  const bool emulationKnown = emulation.toString() == u"true" || emulation.toString() == u"false";
  // Model and emulation are accepted together or not at all: "pulse" without a readable emulation
  // value leaves Device empty, rather than pairing it with a default.
  if ((model == QLatin1StringView(kEcgValue) || model == QLatin1StringView(kPulseValue)) &&
      emulationKnown) {
    choices.Device =
        TDeviceChoice{model == QLatin1StringView(kPulseValue) ? TDeviceModel::PulseSensor
                                                              : TDeviceModel::EcgRecorder,
                      emulation.toString() == u"true"};
  }
  // A missing entry or one of blanks alone ends up empty, which means no remembered language.
  choices.Language = store.value(QLatin1StringView(kLanguageKey)).toString().trimmed();
  return choices;
}

bool WriteDeviceChoice(QSettings& store, const TDeviceChoice& choice, QString* error) {
  // A model other than PulseSensor is stored as "ecg", so a new model needs its own text here and
  // in ReadUserChoices.
  store.setValue(
      QLatin1StringView(kDeviceModelKey),
      QLatin1StringView(choice.Model == TDeviceModel::PulseSensor ? kPulseValue : kEcgValue));
  store.setValue(QLatin1StringView(kDeviceEmulationKey),
                 choice.Emulation ? QStringLiteral("true") : QStringLiteral("false"));
  return Flush(store, error);
}

bool WriteLanguageChoice(QSettings& store, const QString& language, QString* error) {
  store.setValue(QLatin1StringView(kLanguageKey), language);
  return Flush(store, error);
}

std::unique_ptr<QSettings> OpenUserSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Velmora"), QStringLiteral("Velmora"));
}

}  // namespace velmora
