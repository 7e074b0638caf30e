// "Info.txt" parsing on arbitrary bytes: never crashes, never yields a line holding a
// line break or a NUL, the value codec keeps plain text unchanged, and what is written
// back parses into as many lines.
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
  // Written back, the lines read the same way again; only single-byte text that
  // happens to start like a byte-order mark ("яю", "п»ї") cannot.
  const QByteArray written = FormatInfoFile(content.Lines, content.Encoding);
  const bool looksMarked = written.startsWith("\xFF\xFE") || written.startsWith("\xFE\xFF") ||
                           written.startsWith("\xEF\xBB\xBF");
  if ((content.Encoding == InfoFileEncoding::Utf8Bom || !looksMarked) &&
      ParseInfoFile(written).Lines.size() != content.Lines.size()) {
    std::abort();
  }
  return 0;
}
