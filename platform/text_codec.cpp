/*
 * Converts text between Windows-1251, UTF-16 and UTF-8. One table of the upper 128 characters
 * serves both directions: decoding indexes it, encoding searches it. DecodeTextFile and
 * Utf8OfTextFile share the test for a UTF-16 mark but differ in what they fall back on: the first
 * reads Windows-1251, the second also tries to recognise unmarked UTF-16 and otherwise leaves the
 * bytes alone. The std::string functions go through QString.
 */
#include "platform/text_codec.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace velmora {
namespace {

// Unicode code points of bytes 0x80..0xFF in Windows-1251 (0x98 is unassigned).
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

}  // namespace

QString DecodeAnsi(QByteArrayView bytes) {
  QString text;
  // One byte gives exactly one UTF-16 unit, so the final length is known at once.
  text.resize(bytes.size());
  QChar* out = text.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Plain char may be signed; 0xC0 would then be negative and miss the table. As unsigned it
    // gives index 0x40, which holds 0x0410.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = b < 0x80 ? QChar(b) : QChar(kHighHalf[b - 0x80]);
  }
  return text;
}

QByteArray EncodeAnsi(QStringView text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  // Goes by UTF-16 units, so a character stored as a surrogate pair becomes two '?'.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      bytes.append(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    if (u >= 0x0410 && u <= 0x044F) {  // А..я, the bulk of Russian text
      bytes.append(static_cast<char>(0xC0 + (u - 0x0410)));
      continue;
    }
    for (size_t i = 0; i < kHighHalf.size(); ++i) {
      // 0xFFFD only fills the slot of the unassigned 0x98. Without the second test U+FFFD would be
      // written as 0x98 instead of '?'. A normal hit: 0x0401 is at index 40, giving 0xA8.
      if (kHighHalf[i] == u && u != 0xFFFD) {
        mapped = static_cast<char>(0x80 + i);
        break;
      }
    }
    bytes.append(mapped);
  }
  return bytes;
}

namespace {

// The UTF-16 byte order that a byte-order mark at the start names (2 bytes).
std::optional<QStringConverter::Encoding> MarkedUtf16(QByteArrayView bytes) {
  if (bytes.startsWith("\xFF\xFE")) {
    return QStringConverter::Utf16LE;
  }
  if (bytes.startsWith("\xFE\xFF")) {
    return QStringConverter::Utf16BE;
  }
  return std::nullopt;
}

}  // namespace

QString DecodeTextFile(QByteArrayView bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    return QString::fromUtf8(bytes.sliced(3));
  }
  if (const std::optional<QStringConverter::Encoding> marked = MarkedUtf16(bytes)) {
    return QStringDecoder(*marked)(bytes.sliced(2));
  }
  return DecodeAnsi(bytes);
}

namespace {

// UTF-16 without a byte-order mark: the order told by where the zero bytes are.
std::optional<QStringConverter::Encoding> UnmarkedUtf16(QByteArrayView bytes) {
  // Clearing the lowest bit keeps whole pairs, so bytes[i + 1] stays in range: 7 bytes give a
  // sample of 6.
  const qsizetype sample = std::min<qsizetype>(bytes.size(), 512) & ~qsizetype{1};
  if (sample < 4) {
    return std::nullopt;
  }
  qsizetype zeroHigh = 0, zeroLow = 0;  // zero bytes at odd and at even offsets
  for (qsizetype i = 0; i < sample; i += 2) {
    zeroLow += bytes[i] == '\0';
    zeroHigh += bytes[i + 1] == '\0';
  }
  const qsizetype pairs = sample / 2;
  // Half of the pairs is enough, since characters from U+0100 up have a non-zero high byte: a full
  // sample of 256 pairs needs 128 zeros on one side and none on the other. "Hi" as 48 00 69 00 has
  // them at odd offsets, hence little-endian.
  if (zeroLow == 0 && zeroHigh * 2 >= pairs) {
    return QStringConverter::Utf16LE;
  }
  if (zeroHigh == 0 && zeroLow * 2 >= pairs) {
    return QStringConverter::Utf16BE;
  }
  return std::nullopt;
}

}  // namespace

QByteArray Utf8OfTextFile(const QByteArray& bytes) {
  std::optional<QStringConverter::Encoding> encoding = MarkedUtf16(bytes);
  const qsizetype skip = encoding ? 2 : 0;
  if (!encoding) {
    encoding = UnmarkedUtf16(bytes);
  }
  if (!encoding) {
    // A UTF-8 mark, if there is one, stays in these bytes.
    return bytes;
  }
  QStringDecoder decoder(*encoding);
  const QString text = decoder(QByteArrayView(bytes).sliced(skip));
  return text.toUtf8();
}

std::string AnsiToUtf8(std::string_view ansi) {
  return DecodeAnsi(QByteArrayView(ansi.data(), static_cast<qsizetype>(ansi.size()))).toStdString();
}

// Malformed UTF-8 turns into U+FFFD in the QString and so comes out as '?'.
std::string Utf8ToAnsi(std::string_view utf8) {
  const QByteArray bytes =
      EncodeAnsi(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace velmora
