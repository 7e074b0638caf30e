// Record-file mapping on arbitrary file contents: never crashes, finds the records
// right after the first NUL byte, every record it reports lies inside the file, and the
// codec decodes the same records from the bytes.
#include <sys/mman.h>
#include <unistd.h>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "acquisition/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  // An in-memory file, reached by name through /proc like any other file.
  static const int fd = ::memfd_create("velmora_fuzz_record", MFD_CLOEXEC);
  static const QString name = QStringLiteral("/proc/self/fd/%1").arg(fd);
  if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
    return 0;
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
  // The codec reads the same bytes the same way as the mapping.
  const std::vector<TRecordPair> decoded =
      DecodeRecordFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (decoded.size() != view->Count) {
    std::abort();
  }
  for (std::size_t i = 0; i < view->Count; ++i) {
    const TRecordPair pair = view->At(i);
    if (std::memcmp(&pair, &decoded[i], sizeof pair) != 0) {
      std::abort();
    }
  }
  return 0;
}
