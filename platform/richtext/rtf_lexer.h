#pragma once

// Splits RTF bytes into tokens. Bounded by design: every call consumes input, control
// word names and numeric parameters are clipped, and \binN never reads past the end, so
// malformed or hostile input cannot make the reader loop or overflow.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace velmora::richtext {

enum class RtfTokenKind {
  End,         // no more input
  GroupStart,  // {
  GroupEnd,    // }
  Word,        // \name or \nameN
  Symbol,      // \ followed by one non-letter (\{ \~ \* ...)
  HexByte,     // \'hh
  Text,        // a run of plain bytes (no CR or LF)
  Binary,      // the data of \binN
};

struct RtfToken {
  RtfTokenKind kind = RtfTokenKind::End;
  QByteArray word;         // control word name (letters only)
  bool hasParam = false;   // the control word carried a number
  int param = 0;           // clipped to +-kRtfMaxParam
  char symbol = 0;         // for Symbol
  unsigned char byte = 0;  // for HexByte
  QByteArrayView text;     // for Text and Binary (points into the input)
};

inline constexpr int kRtfMaxParam = 1'000'000'000;

// The value of a hexadecimal digit, or -1.
int RtfHexDigit(char c);

class RtfLexer {
 public:
  explicit RtfLexer(QByteArrayView input) : in_(input) {}

  RtfToken Next();

 private:
  RtfToken ReadControl();

  QByteArrayView in_;
  qsizetype pos_ = 0;
};

}  // namespace velmora::richtext
