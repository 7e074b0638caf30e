/*
 * Builds the four wired choices, each pairing a device model with an emulation flag, and finds a
 * choice's position in any such list.
 */
#include "app/device_entries.h"

#include "storage/lang.h"

namespace velmora {

// The texts are looked up on each call and stored in the entries, so a list built before a
// language change keeps its old captions.
std::vector<TDeviceEntry> WiredDeviceEntries() {
  const QString ecgDetail =
      LangText(u"set.dev.ecg.detail", QStringLiteral("ЭКГ и кардиоинтервалы"));
  const QString pulseDetail =
      LangText(u"set.dev.pulse.detail", QStringLiteral("только кардиоинтервалы"));
  return {
      {LangText(u"set.dev.ecg", QStringLiteral("Кардиорегистратор (USB)")),
       ecgDetail,
       {TDeviceModel::EcgRecorder, false}},
      {LangText(u"set.dev.pulse", QStringLiteral("Датчик пульса (USB)")),
       pulseDetail,
       {TDeviceModel::PulseSensor, false}},
      {LangText(u"set.dev.ecg.emu", QStringLiteral("Эмуляция кардиорегистратора")),
       LangText(u"set.dev.emu.detail", QStringLiteral("запись из файла, без устройства")),
       {TDeviceModel::EcgRecorder, true}},
      {LangText(u"set.dev.pulse.emu", QStringLiteral("Эмуляция датчика пульса")),
       LangText(u"set.dev.emu.detail", QStringLiteral("запись из файла, без устройства")),
       {TDeviceModel::PulseSensor, true}},
  };
}

// Compares the choices, not the captions, so translation does not affect the result. The first
// match wins, and the index holds only for the list passed in.
int IndexOfChoice(const std::vector<TDeviceEntry>& entries, const TDeviceChoice& choice) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Choice == choice) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace velmora
