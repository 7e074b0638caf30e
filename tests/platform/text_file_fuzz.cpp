// Any bytes as a text file of another program: the UTF-8 made of them never crashes and is
// either the bytes as they were or text that is UTF-8 through and through.

#include <QByteArray>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QByteArray text = velmora::Utf8OfTextFile(bytes);
  if (text != bytes) {
    // Valid UTF-8 throughout (a decoded U+FEFF may lead it, so no round trip is compared).
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    utf8.decode(text);
    if (utf8.hasError()) {
      std::abort();
    }
  }
  return 0;
}
