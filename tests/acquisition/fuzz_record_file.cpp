// Record-file mapping on arbitrary file contents: never crashes, finds the records
// right after the first NUL byte, and every record it reports lies inside the file.
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "acquisition/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static const QString name =
      QDir::tempPath() + QStringLiteral("/velmora_fuzz_record_%1.bfd").arg(::getpid());
  {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size)) {
      return 0;
    }
  }
  RecordViewPtr view(MapRecordFile(name));
  if (size == 0) {
    if (view) {
      std::abort();
    }
    return 0;
  }
  if (!view || view->Size != size) {
    std::abort();
  }
  const void* nul = std::memchr(data, 0, size);
  const std::size_t offset =
      nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data) + 1 : size;
  if (static_cast<std::size_t>(view->Records - view->Base) != offset ||
      view->Count != (size - offset) / kRecordSize) {
    std::abort();
  }
  float sum = 0;
  for (std::size_t i = 0; i < view->Count; ++i) {
    const TRecordPair pair = view->At(i);
    sum += pair.Time + pair.Value;
  }
  (void)sum;
  return 0;
}
