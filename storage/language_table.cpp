/*
 * Keeps text records in a vector that is filled by Append, ordered by Sort and searched by Lookup.
 * Sort must run after the last Append and before the first Lookup, and both must use the same
 * comparison.
 */
#include "storage/language_table.h"

#include <algorithm>

#include "storage/latin_case.h"

namespace velmora {

void TLanguageTable::Append(QString key, QString value) {
  if (key.isEmpty() || value.isEmpty()) {
    return;
  }
  records_.push_back(TData{std::move(key), std::move(value)});
}

void TLanguageTable::Sort() {
  std::stable_sort(records_.begin(), records_.end(), [](const TData& a, const TData& b) {
    return CompareTextLatin(a.Key, b.Key) < 0;
  });
}

QString TLanguageTable::Lookup(QStringView id, const QString& def) const {
  const auto it = std::lower_bound(
      records_.begin(), records_.end(), id,
      [](const TData& record, QStringView key) { return CompareTextLatin(record.Key, key) < 0; });
  // lower_bound gives the first key not less than id, which may be a greater one, so equality
  // still needs checking.
  if (it == records_.end() || CompareTextLatin(it->Key, id) != 0) {
    return def;
  }
  QString text = it->Value;
  text.replace(QStringLiteral("^n"), QStringLiteral("\r\n"));
  return text.isEmpty() ? def : text;
}

}  // namespace velmora
