#include "platform/saved_file.h"

#include <unistd.h>

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace velmora {

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  const auto fail = [&](const QString& why) {
    file.cancelWriting();
    if (error != nullptr)
      *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
    return false;
  };
  if (!file.open(QIODevice::WriteOnly))
    return fail(file.errorString());
  // Straight to the descriptor: Qt's own write reports a full disk as "Unknown error".
  const char* data = bytes.constData();
  for (qsizetype left = bytes.size(); left > 0;) {
    const ssize_t written = ::write(file.handle(), data, static_cast<std::size_t>(left));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return fail(QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC)));
    data += written;
    left -= written;
  }
  // QSaveFile syncs before its rename but ignores a failure to; a delayed write error
  // shows only here.
  if (::fsync(file.handle()) != 0)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (!file.commit())
    return fail(file.errorString());
  return true;
}

}  // namespace velmora
