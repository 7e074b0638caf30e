/*
 * Cuts a byte view into tokens, one per call of Next(), with pos_ as the only state that changes
 * between calls. Next() handles braces and plain text itself and passes control words and symbols
 * to ReadControl(). Text and binary tokens are views, so the input has to outlive them. Once the
 * input is used up, further calls return End again.
 */
#include "platform/richtext/rtf_lexer.h"

namespace velmora::richtext {
namespace {

constexpr int kMaxWordLength = 32;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int RtfHexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

RtfToken RtfLexer::Next() {
  RtfToken token;
  // Line ends carry no meaning in RTF outside \binN data.
  while (pos_ < in_.size() && (in_[pos_] == '\r' || in_[pos_] == '\n'))
    ++pos_;
  if (pos_ >= in_.size())
    return token;
  const char c = in_[pos_];
  if (c == '{') {
    ++pos_;
    token.kind = RtfTokenKind::GroupStart;
    return token;
  }
  if (c == '}') {
    ++pos_;
    token.kind = RtfTokenKind::GroupEnd;
    return token;
  }
  if (c == '\\')
    return ReadControl();
  const qsizetype start = pos_;
  ++pos_;
  while (pos_ < in_.size()) {
    const char d = in_[pos_];
    if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
      break;
    ++pos_;
  }
  token.kind = RtfTokenKind::Text;
  token.text = in_.sliced(start, pos_ - start);
  return token;
}

RtfToken RtfLexer::ReadControl() {
  RtfToken token;
  ++pos_;  // the backslash
  if (pos_ >= in_.size())
    return token;  // a lone trailing backslash ends the input
  const char c = in_[pos_];
  if (!IsLetter(c)) {
    ++pos_;
    if (c == '\'') {
      int value = 0;
      int digits = 0;
      // One digit is enough: \'4g gives the byte 0x04 and leaves g as text.
      while (digits < 2 && pos_ < in_.size() && RtfHexDigit(in_[pos_]) >= 0) {
        value = value * 16 + RtfHexDigit(in_[pos_]);
        ++pos_;
        ++digits;
      }
      if (digits == 0) {
        token.kind = RtfTokenKind::Symbol;
        token.symbol = '\'';
        return token;
      }
      token.kind = RtfTokenKind::HexByte;
      token.byte = static_cast<unsigned char>(value);
      return token;
    }
    // After a backslash with CR and LF, the LF is still in the input. Next() drops it as a line
    // end, so the pair makes one paragraph mark, not two.
    token.kind = RtfTokenKind::Symbol;
    // "\<CR>" and "\<LF>" are paragraph marks.
    token.symbol = (c == '\r') ? '\n' : c;
    return token;
  }
  const qsizetype start = pos_;
  while (pos_ < in_.size() && IsLetter(in_[pos_]))
    ++pos_;
  token.kind = RtfTokenKind::Word;
  token.word = in_.sliced(start, std::min<qsizetype>(pos_ - start, kMaxWordLength)).toByteArray();
  bool negative = false;
  // A hyphen is a sign only right before a digit; in \b-x it stays in the input as text.
  if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < in_.size() && IsDigit(in_[pos_])) {
    std::int64_t value = 0;
    // Digits past the limit are consumed but not added. The last step starts from at most
    // 1,000,000,000, so value stays below 10,000,000,010 and fits in 64 bits.
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      if (value <= kRtfMaxParam)
        value = value * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (value > kRtfMaxParam)
      value = kRtfMaxParam;
    token.hasParam = true;
    token.param = static_cast<int>(negative ? -value : value);
  }
  // One blank ends a control word and belongs to it.
  if (pos_ < in_.size() && in_[pos_] == ' ')
    ++pos_;
  if (token.word == "bin" && token.hasParam) {
    // A negative length becomes 0, and one past the end is cut to the bytes left.
    const qsizetype length = std::clamp<qsizetype>(token.param, 0, in_.size() - pos_);
    token.kind = RtfTokenKind::Binary;
    token.text = in_.sliced(pos_, length);
    pos_ += length;
  }
  return token;
}

}  // namespace velmora::richtext
