// "Info.txt" parsing on arbitrary bytes: never crashes, never yields a line holding a
// line break or a NUL, and the value codec keeps plain text unchanged.
#include <cstdint>
#include <cstdlib>

#include "storage/info_file.h"
#include "storage/name_value_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const InfoFileContent content = ParseInfoFile(bytes);
  for (const QString& line : content.Lines) {
    if (line.contains(QChar(u'\0')) || line.contains(u'\r') || line.contains(u'\n')) {
      std::abort();
    }
    const QString stored = EscapeInfoValue(line);
    if (stored.contains(u'\r') || stored.contains(u'\n') || stored.contains(QChar(u'\0'))) {
      std::abort();
    }
    if (!line.contains(u'^') && UnescapeInfoValue(stored) != line) {
      std::abort();
    }
  }
  for (const char16_t* name : {u"Name", u"Date", u""}) {
    UnescapeInfoValue(ValueOfName(content.Lines, name));
  }
  const QByteArray written = FormatInfoFile(content.Lines, content.Encoding);
  if (content.Lines.isEmpty() != written.isEmpty()) {
    std::abort();
  }
  return 0;
}
