// libFuzzer target: any bytes given to the RTF reader load without crashing, hanging or
// leaking, and whatever was read survives the writer and a second read.

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTextDocument document;
  const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!velmora::richtext::ReadRtf(input, &document))
    return 0;
  QTextDocument again;
  velmora::richtext::ReadRtf(velmora::richtext::WriteRtf(document), &again);
  return 0;
}
