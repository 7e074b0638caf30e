#pragma once

// What starting an examination again would delete, decided before anything is deleted:
// its record files ("*.bfd", every session) and the beat edits that belong to them
// ("*badrr.dat" and "*RRpair.dat", which would otherwise be taken for the new recording's). The
// operator is asked with every file named; only the listed files go, and only after a
// yes. Notes and "Info.txt" stay.

#include <QString>
#include <QStringList>

namespace velmora {

class TRecordRemoval {
 public:
  // Lists the files of `folder` (ending with "/") as they are now.
  explicit TRecordRemoval(QString folder);

  const QString& Folder() const { return folder_; }
  // File names in the folder, by name.
  const QStringList& Files() const { return files_; }
  // Something would be deleted: the operator must agree first.
  bool MustConfirm() const { return !files_.isEmpty(); }
  // The question for the operator, naming every file ("mf.msg.restart").
  QString Question() const;

  // Deletes exactly the listed files (one already gone counts as deleted); stops at the
  // first that cannot be deleted. False with `error` naming it and the reason.
  bool Remove(QString* error) const;

 private:
  QString folder_;
  QStringList files_;
};

}  // namespace velmora
