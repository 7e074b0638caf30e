#pragma once

// Text comparisons of the program's identifiers and file keys. Only the Latin letters
// A-Z fold their case; every other character compares by its code, so Cyrillic keys
// stay distinct and sorting is the same on every machine and locale.

#include <QString>
#include <QStringView>

namespace velmora {

// <0, 0 or >0 like strcmp, with a-z taken as A-Z.
int CompareTextLatin(QStringView a, QStringView b);

inline bool SameTextLatin(QStringView a, QStringView b) {
  return a.size() == b.size() && CompareTextLatin(a, b) == 0;
}

// Drops control characters and blanks (code <= U+0020) at both ends, the trimming the
// program's files were written for; a no-break space is kept.
QString TrimBlanks(QStringView text);

}  // namespace velmora
