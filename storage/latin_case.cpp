/*
 * Compares and trims text by character code alone, independent of locale.
 */
#include "storage/latin_case.h"

#include <algorithm>

namespace velmora {
namespace {

char16_t FoldLatin(char16_t c) {
  // The two cases lie 32 codes apart: "q" (0x71) becomes "Q" (0x51).
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

}  // namespace

int CompareTextLatin(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t ca = FoldLatin(a[i].unicode());
    const char16_t cb = FoldLatin(b[i].unicode());
    if (ca != cb) {
      return ca < cb ? -1 : 1;
    }
  }
  // Reached when the common part is equal; the shorter text then sorts first, "mf" before
  // "mf.caption".
  if (a.size() == b.size()) {
    return 0;
  }
  return a.size() < b.size() ? -1 : 1;
}

QString TrimBlanks(QStringView text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  // In an all-blank text first runs up to last, the second loop does nothing and the result is
  // empty.
  while (first < last && text[first].unicode() <= 0x20) {
    ++first;
  }
  while (last > first && text[last - 1].unicode() <= 0x20) {
    --last;
  }
  return text.sliced(first, last - first).toString();
}

}  // namespace velmora
