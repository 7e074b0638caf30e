#pragma once

// The table of translated texts: records of an identifier and its text, sorted by
// identifier without regard to the case of Latin letters.

#include <QString>
#include <QStringView>
#include <vector>

namespace velmora {

struct TData {
  QString Key;    // text identifier, trimmed, never empty
  QString Value;  // translation as written (untrimmed), never empty; "^n" breaks lines
};

class TLanguageTable {
 public:
  // Adds a record; records with an empty key or value are not kept.
  void Append(QString key, QString value);

  // Sorts by key. Records with equal keys keep the order they were appended in, so the
  // first workbook read wins.
  void Sort();

  // The leftmost record with this key (Latin case ignored) in the sorted table, its "^n"
  // replaced by CR LF; `def` when there is none.
  QString Lookup(QStringView id, const QString& def) const;

  const std::vector<TData>& Records() const { return records_; }
  void Clear() { records_.clear(); }

 private:
  std::vector<TData> records_;
};

}  // namespace velmora
