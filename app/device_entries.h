#pragma once

// The beat sources the device dialog offers, as a list of entries: today the wired USB
// devices and their emulation; a scan for wireless devices adds its entries to the list.

#include <QString>

#include <vector>

#include "app/user_settings.h"

namespace velmora {

struct TDeviceEntry {
  QString Caption;  // "ECG recorder (USB)"
  QString Detail;   // what it records
  TDeviceChoice Choice;
};

// The USB ECG recorder, the USB pulse sensor and the emulation of each, in the
// program's language.
std::vector<TDeviceEntry> WiredDeviceEntries();

// The entry of `choice`; -1 when the list holds none.
int IndexOfChoice(const std::vector<TDeviceEntry>& entries, const TDeviceChoice& choice);

}  // namespace velmora
