// Any bytes as an RR file: the column names offered for it never crash, and in a UTF-8
// file each one is a column the parser finds when it is chosen by name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "examination/import_header.h"
#include "interchange/rr_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QStringList header = velmora::ImportHeader(bytes);
  // Names are compared as the file's bytes: only text that is UTF-8 keeps them intact.
  if (QString::fromUtf8(bytes).toUtf8() != bytes) {
    return 0;
  }
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  for (const QString& name : header) {
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || utf8.contains('\0')) {
      continue;
    }
    velmora::TRRImportOptions options;
    options.Column = utf8.toStdString();
    velmora::TRRImport import;
    velmora::TRRImportError error;
    if (!velmora::ParseRRImport(view, options, import, error) &&
        error.Message.rfind("no column \"", 0) == 0) {
      std::abort();  // offered, but not found
    }
  }
  return 0;
}
