/*
 * Translates charset numbers into code pages, decodes bytes into text and encodes single
 * characters. CodePageDecoder settles its route in the constructor: code page 42 maps bytes one to
 * one, a working converter is kept in impl_, and with impl_ empty DecodeAnsi does the work.
 */
#include "platform/richtext/rtf_codepage.h"

#include <QStringDecoder>

#include "platform/text_codec.h"

namespace velmora::richtext {

int CodePageOfCharset(int charset) {
  switch (charset) {
    case 2:
      return 42;  // symbol fonts map bytes one to one
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      // Zero stands for every charset not listed above.
      return 0;
  }
}

struct CodePageDecoder::Impl {
  QStringDecoder decoder;
};

namespace {

QByteArray IcuName(int codePage) {
  switch (codePage) {
    case 437:
      return "IBM437";
    case 850:
      return "IBM850";
    case 874:
      return "windows-874";
    case 932:
      return "Shift_JIS";
    case 936:
      return "GBK";
    case 949:
      return "windows-949";
    case 950:
      return "Big5";
    case 10000:
      return "macintosh";
    default:
      // The remaining pages follow one naming pattern: 1253 becomes "windows-1253".
      return "windows-" + QByteArray::number(codePage);
  }
}

}  // namespace

CodePageDecoder::CodePageDecoder(int codePage) : codePage_(codePage) {
  if (codePage == kDefaultCodePage || codePage == 42)
    return;
  auto impl = std::make_unique<Impl>();
  impl->decoder = QStringDecoder(IcuName(codePage).constData());
  // Which names have a converter depends on the Qt build, so an unknown one is expected here and
  // not an error.
  if (impl->decoder.isValid()) {
    impl_ = std::move(impl);
  } else {
    codePage_ = kDefaultCodePage;  // no converter here: the program's own code page
  }
}

CodePageDecoder::~CodePageDecoder() = default;

QString CodePageDecoder::Decode(QByteArrayView bytes) {
  if (codePage_ == 42)
    return QString::fromLatin1(bytes);
  if (!impl_)
    return DecodeAnsi(bytes);
  // The converter keeps its state between calls: a two-byte character split over two calls comes
  // out whole, provided the same decoder gets the bytes in order.
  return impl_->decoder.decode(bytes);
}

QByteArray EncodeCp1251(QChar c) {
  const QByteArray bytes = EncodeAnsi(QStringView(&c, 1));
  // A "?" returned for any other character means it has no encoding, which the caller sees as an
  // empty result; a real question mark passes through.
  if (bytes == "?" && c != u'?')
    return {};
  return bytes;
}

}  // namespace velmora::richtext
