#pragma once

// Code pages of RTF text: \ansicpgN for the document, \fcharsetN per font. Bytes in a
// code page without a converter here fall back to Windows-1251, the program's own.

#include <QByteArray>
#include <QString>
#include <memory>

namespace velmora::richtext {

inline constexpr int kDefaultCodePage = 1251;

// The Windows code page of an RTF font character set; 0 when the set names no code page
// of its own (ANSI and DEFAULT charsets take the document's code page).
int CodePageOfCharset(int charset);

// Decodes bytes of one code page, keeping the state of a multi-byte sequence between calls.
class CodePageDecoder {
 public:
  explicit CodePageDecoder(int codePage);
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  int codePage() const { return codePage_; }
  QString Decode(QByteArrayView bytes);

 private:
  struct Impl;
  int codePage_;
  std::unique_ptr<Impl> impl_;
};

// Windows-1251 bytes for a character, or an empty array when it has none.
QByteArray EncodeCp1251(QChar c);

}  // namespace velmora::richtext
