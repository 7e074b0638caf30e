/*
 * Isolates one candidate line from the raw bytes, picks a single separator for it, then splits it
 * with a small quote-aware scanner; names are decoded from UTF-8 only once a field is complete.
 */
#include "tools/import/import_header.h"

#include <algorithm>

namespace velmora {
namespace {

bool HasLetter(const QByteArray& line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    // Plain char may be signed; the cast lets bytes of non-ASCII UTF-8 characters pass the 0x80
    // test and count as letters.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
  });
}

}  // namespace

QStringList ImportHeader(const QByteArray& bytes) {
  // Blank lines and comments may come before the header.
  qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  QByteArray line;
  while (start < bytes.size()) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
      ++end;
    }
    line = bytes.mid(start, end - start).trimmed();
    // With CRLF the next pass starts at the LF and sees an empty line, which is skipped.
    start = end + 1;
    if (!line.isEmpty() && !line.startsWith('#')) {
      break;
    }
    // Without this, input ending in a comment would leave that comment as the header.
    line.clear();
  }
  if (line.isEmpty() || !HasLetter(line)) {
    return {};
  }
  // Tab wins over semicolon, semicolon over comma: "RR, ms;time" gives "RR, ms" and "time".
  const char separator = line.contains('\t')  ? '\t'
                         : line.contains(';') ? ';'
                         : line.contains(',') ? ','
                                              : '\0';
  QStringList names;
  QByteArray field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (separator != '\0' && c == separator) {
      names.append(QString::fromUtf8(field.trimmed()));
      field.clear();
    } else {
      field += c;
    }
  }
  // No separator follows the last field, so "RR;" yields "RR" and an empty name.
  names.append(QString::fromUtf8(field.trimmed()));
  return names;
}

}  // namespace velmora
