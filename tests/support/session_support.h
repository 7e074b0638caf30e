#pragma once

// What the session tests (and the main window's, which run sessions) share: a playback
// clock stepped by the test and reading a ".bfd" record file back.

#include <QString>
#include <cstddef>
#include <vector>

#include "acquisition/emulation_clock.h"
#include "acquisition/record_file.h"

namespace velmora::testing {

// The emulated device's playback clock; it moves only when the test says.
class TManualClock : public TMonotonicClock {
 public:
  qint64 NowMs() const override { return Now; }
  qint64 Now = 1000;
};

// The records of a ".bfd" file (none when it is missing or empty).
inline std::vector<TRecordPair> Records(const QString& file) {
  std::vector<TRecordPair> out;
  const RecordViewPtr view(MapRecordFile(file));
  for (std::size_t i = 0; view && i < view->Count; ++i) {
    out.push_back(view->At(i));
  }
  return out;
}

}  // namespace velmora::testing
