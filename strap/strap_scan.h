#pragma once

// A scan for a strap when no address is given: the first Bluetooth LE device that
// advertises the heart-rate service (or, for raw ECG, the measurement-data service).

#include <QString>

namespace velmora {

// The address, or empty when none was found within `timeoutMs`.
QString FindStrap(bool ecg, int timeoutMs = 15000);

}  // namespace velmora
