#include "platform/saved_file.h"

#include <QDir>
#include <QFile>
#include <string>

#include "platform/whole_file.h"

namespace velmora {

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  std::string why;
  if (WriteFileAtomically(
          std::filesystem::path(QFile::encodeName(path).toStdString()),
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), why)) {
    return true;
  }
  if (error != nullptr) {
    // The writer names the file as given; on this system that is its native form.
    *error = QFile::decodeName(QByteArray::fromStdString(why));
  }
  return false;
}

}  // namespace velmora
