/*
 * Moves values between the record sets of a TDB, Patient and Seance, and plain payload objects.
 * Apart from RecordOwnerName, which starts from a path prefix, the functions act on the record a
 * set currently stands on, and adding or finding one sets the parent first. A payload receives its
 * ID from the set.
 */
#include "storage/db_records.h"

#include "storage/info_file.h"
#include "storage/name_value_lines.h"

namespace velmora {

void FillFromPatient(TDB& db, TPatientData& patientData) {
  patientData.ID = db.Patient->ID();
  patientData.Caption = db.Patient->GetValue(QStringLiteral("Name"));
}

bool CreateSeanceRecord(TDB& db, const QString& parentID, TSeanceData& seanceData,
                        TDBObject* dbObject) {
  TDBObject& seances = dbObject != nullptr ? *dbObject : *db.Seance;
  seances.SetParentID(parentID);
  if (!seances.Add(QString())) {
    return false;
  }
  seances.SetValue(QStringLiteral("Date"), seanceData.Date);
  seances.SetValue(QStringLiteral("Status"), seanceData.Status);
  seances.SetValue(QStringLiteral("Name"), seanceData.Caption);
  // Read only after Add has succeeded, so a failed add leaves the payload's ID as it was.
  seanceData.ID = seances.ID();
  seances.Update();
  return true;
}

bool DeleteSeanceRecord(TDB& db, const QString& id) {
  db.Seance->SetParentID(TDB::GetParentIDFromID(id));
  if (!db.Seance->Find(id)) {
    return false;
  }
  db.Seance->Delete();
  return true;
}

bool ReadSeanceData(TDB& db, TSeanceData& seanceData, TDBObject* dbObject) {
  const TDBObject& seances = dbObject != nullptr ? *dbObject : *db.Seance;
  // An empty ID means there is no current record; the payload is then left untouched.
  if (seances.ID().isEmpty()) {
    return false;
  }
  seanceData.ID = seances.ID();
  seanceData.Date = seances.GetValue(QStringLiteral("Date"));
  seanceData.Status = seances.GetValue(QStringLiteral("Status"));
  seanceData.Caption = seances.GetValue(QStringLiteral("Name"));
  bool ok = false;
  const int dataType = seances.GetValue(QStringLiteral("DataType")).trimmed().toInt(&ok);
  seanceData.DataType = ok ? dataType : 0;
  const int started = seances.GetValue(QStringLiteral("StartedDataType")).trimmed().toInt(&ok);
  // ok now belongs to this second conversion. "abc" must be caught through it, because toInt
  // returns 0 on failure and 0 is a valid type here; "3" converts but is out of range, so both
  // give -1.
  seanceData.StartedType = ok && started >= 0 && started <= 2 ? started : -1;
  return true;
}

QString FormatSeanceDate(const QDateTime& time) {
  return time.toString(QStringLiteral("dd-MM-yyyy hh:mm"));
}

QString RecordOwnerName(TDB& db, const QString& prefix) {
  // Cuts back to just after the last "/": "A/B/2_" becomes "A/B/", while "A/B/" stays whole.
  qsizetype cut = prefix.size();
  while (cut > 0 && prefix[cut - 1] != u'/') {
    --cut;
  }
  const QString seance = prefix.left(cut);
  const QString owner = TDB::GetParentIDFromID(seance);
  if (owner.isEmpty()) {
    return {};
  }
  // The participant being worked on may hold a newer name than its file.
  if (db.Patient->ID().compare(owner, Qt::CaseInsensitive) == 0) {
    return db.Patient->GetValue(QStringLiteral("Name"));
  }
  // The owner's ID ends with the separator, so the file name can be appended directly. Values in
  // the file are escaped and have to be unescaped here.
  const QStringList lines = ReadInfoFile(owner + QString::fromUtf16(kInfoFileName)).Lines;
  return UnescapeInfoValue(ValueOfName(lines, u"Name"));
}

}  // namespace velmora
