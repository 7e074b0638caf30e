#pragma once

// The single-byte code page of the program's text files ("Info.txt", "options.ini",
// "language.ini", record file headers, game messages) is Windows-1251. A leading
// byte-order mark selects its own encoding when reading.

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace velmora {

// Windows-1251 bytes to text. Every byte maps to a character (0x98 to U+FFFD).
QString DecodeAnsi(QByteArrayView bytes);

// Text to Windows-1251 bytes; characters outside the code page become '?'.
QByteArray EncodeAnsi(QStringView text);

// Reads a whole text file's bytes: a UTF-8, UTF-16LE or UTF-16BE byte-order mark
// selects that encoding (the mark itself is dropped), otherwise Windows-1251.
QString DecodeTextFile(QByteArrayView bytes);

// The bytes of a text file that other programs wrote as UTF-8: UTF-16 with a byte-order
// mark, or without one when the zero bytes show it (every second byte of the first 512
// is zero, at the same place in each pair, and no other is: text in any single-byte or
// UTF-8 form holds no zero byte), is converted and its mark dropped; anything else is
// returned unchanged.
QByteArray Utf8OfTextFile(const QByteArray& bytes);

// The same conversions for code without Qt strings: UTF-8 in, UTF-8 out.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace velmora
