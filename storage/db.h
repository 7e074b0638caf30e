#pragma once

// The folder database: a root folder with "DATA/" holding one folder per participant,
// each holding one folder per examination. One object for the whole program; both
// record sets are shared by every window. Paths use "/" (Qt's form on every system);
// folder paths and record IDs end with it.

#include <QString>
#include <functional>
#include <memory>

#include "storage/db_object.h"

namespace velmora {

class TDB {
 public:
  // Raised after a record's folder was renamed (its "Name" changed).
  using IDChangedEvent =
      std::function<void(TDBObject* dbObject, const QString& oldID, const QString& newID)>;

  TDB();
  ~TDB();  // each record set saves its pending changes first
  TDB(const TDB&) = delete;
  TDB& operator=(const TDB&) = delete;

  // Opens the database rooted at dbPath and lists all participants.
  void Open(const QString& dbPath);
  void Close() {}

  // The ID of a record's parent: the ID cut after the last separator that precedes
  // its final character; empty when there is none.
  static QString GetParentIDFromID(const QString& id);

  std::unique_ptr<TPatientDBObject> Patient;
  std::unique_ptr<TSeanceDBObject> Seance;
  QString Path;      // root, ending with the separator
  QString DataPath;  // Path + "DATA/"
  IDChangedEvent OnIDChanged;
};

}  // namespace velmora
