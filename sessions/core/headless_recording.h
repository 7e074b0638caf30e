#pragma once

// One monitoring recording without a window, as velmora-record makes it: the source opened,
// the recording started at once and run on the session's own tick until its end, in this
// thread's event loop (a QCoreApplication must exist).

#include <QString>
#include <functional>
#include <memory>

#include "sessions/core/session_run.h"

namespace velmora {

struct THeadlessHooks {
  std::function<QString()> OpenFailure;  // the line when the source does not open
  // One line per problem; one per record file written with its record count.
  std::function<void(const QString& line)> Problem;
  std::function<void(const QString& file, long long records)> Written;
  // True while a silent source will come back by itself (a strap's link reconnecting):
  // silence then does not end the recording, unless it lasts past the source's own limit.
  std::function<bool()> SilenceExpected;
  // The line of a source that fell silent; empty: the session's notice.
  std::function<QString()> SilentText;
};

// True when every record file the recording needs was written without a problem.
bool RecordWithoutWindow(std::unique_ptr<TBeatSource> source, const TMonitoringSetup& setup,
                         const THeadlessHooks& hooks);

}  // namespace velmora
