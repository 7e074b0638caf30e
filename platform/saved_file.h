#pragma once

// Replacing a whole file from Qt code through the one atomic writer (platform/whole_file.h):
// the new bytes go to a hidden file beside it, each write checked, flushed and synced to
// disk, and only then renamed over the old one; a failure (a full disk, say) leaves the old
// file as it was and says why.

#include <QByteArray>
#include <QString>

namespace velmora {

// True when `path` holds `bytes`; otherwise `error` (when given) is "<path>: <reason>".
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace velmora
