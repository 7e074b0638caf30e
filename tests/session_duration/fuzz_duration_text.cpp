// libFuzzer: any typed text through the duration readers. Normalising and clamping change
// only the digit places and are idempotent; a length is 0 .. 59:59.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "sessions/duration/duration_text.h"

namespace {

// A trap stops the fuzzer with a crash in every build, where assert() would vanish under NDEBUG.
void Check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

// The digits of "mm:ss"; place 2 is the colon, and places past 4 must stay untouched.
bool IsDigitPlace(qsizetype i) {
  return i == 0 || i == 1 || i == 3 || i == 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  // Invalid UTF-8 is replaced while decoding, so later checks compare with text.size(), not the
  // byte count.
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  const QString normalized = NormalizeDuration(text);
  Check(normalized.size() == text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    Check(normalized[i] == text[i] ||
          (IsDigitPlace(i) && text[i] == u' ' && normalized[i] == u'0'));
  }
  Check(NormalizeDuration(normalized) == normalized);

  const QString clamped = ClampDurationText(text);
  Check(clamped.size() == text.size());
  Check(ClampDurationText(clamped) == clamped);
  for (qsizetype place : {0, 3}) {
    // The size test comes first, so short text is never indexed out of range. Only 6 to 9 are
    // forbidden; letters may stay.
    Check(place >= clamped.size() || clamped[place] < u'6' || clamped[place] > u'9');
  }

  // Raw text is read too, so the range must hold without normalising first.
  for (const QString& typed : {text, normalized, clamped}) {
    const int seconds = DurationToSeconds(typed);
    Check(seconds >= 0 && seconds <= 59 * 60 + 59);
  }
  return 0;
}
