/*
 * Owns the two record sets and points both at the data folder; Open lists only the participants.
 */
#include "storage/db.h"

namespace velmora {

TDB::TDB()
    : Patient(std::make_unique<TPatientDBObject>(this)),
      Seance(std::make_unique<TSeanceDBObject>(this)) {}

TDB::~TDB() {
  Seance.reset();
  Patient.reset();
}

void TDB::Open(const QString& dbPath) {
  Path = dbPath.endsWith(u'/') ? dbPath : dbPath + u'/';
  DataPath = Path + QStringLiteral("DATA/");
  Patient->DBPath = DataPath;
  Seance->DBPath = DataPath;
  Patient->SetParentID(QString());
}

QString TDB::GetParentIDFromID(const QString& id) {
  // Starting at the second-last character skips the closing separator, so /a/DATA/S1/ gives
  // /a/DATA/.
  for (qsizetype i = id.size() - 2; i >= 0; --i) {
    if (id[i] == u'/') {
      return id.left(i + 1);
    }
  }
  return {};
}

}  // namespace velmora
