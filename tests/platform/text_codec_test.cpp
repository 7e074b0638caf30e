/*
 * Checks the conversions between Qt's UTF-16 strings, UTF-8 and the Windows-1251 ANSI code page,
 * including characters or bytes with no counterpart and the choice of encoding by a file's leading
 * bytes.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TextCodec, RussianRoundTripsThroughWindows1251) {
  const QString text = QStringLiteral("Ёжик Иванов, №5 — тест");
  const QByteArray bytes = EncodeAnsi(text);
  EXPECT_EQ(bytes.size(), text.size());
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xA8);  // Ё
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xE6);  // ж
  EXPECT_EQ(DecodeAnsi(bytes), text);
}

TEST(TextCodec, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(EncodeAnsi(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
  EXPECT_EQ(DecodeAnsi(QByteArray("\x98", 1)), QString(QChar(0xFFFD)));
}

TEST(TextCodec, ByteOrderMarkSelectsEncoding) {
  // The UTF-16 cases pass their length because a zero byte would otherwise end the array: the
  // big-endian one would stop after 4 bytes and lose its "=". Bytes without a mark, such as DF,
  // are read as ANSI.
  struct Case {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {QByteArray("\xEF\xBB\xBF\xD0\xAF=1"), QStringLiteral("Я=1")},
      {QByteArray("\xFF\xFE\x2F\x04=\x00", 6), QStringLiteral("Я=")},
      {QByteArray("\xFE\xFF\x04\x2F\x00=", 6), QStringLiteral("Я=")},
      {QByteArray("\xDF=1"), QStringLiteral("Я=1")},
      {QByteArray(), QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.bytes.toHex().toStdString();
  }
}

TEST(TextCodec, StdStringConversions) {
  EXPECT_EQ(Utf8ToAnsi("Пётр"), std::string("\xCF\xB8\xF2\xF0"));
  EXPECT_EQ(AnsiToUtf8("\xCF\xB8\xF2\xF0"), "Пётр");
}

}  // namespace
}  // namespace velmora
