// Any bytes as a text file of another program: the UTF-8 made of them never crashes and is
// either the bytes as they were or text that is UTF-8 through and through.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QByteArray text = velmora::Utf8OfTextFile(bytes);
  if (text != bytes && QString::fromUtf8(text).toUtf8() != text) {
    std::abort();
  }
  return 0;
}
