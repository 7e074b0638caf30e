#pragma once

// Moving records between the database and the list payloads.

#include <QDateTime>
#include <QString>

#include "storage/db.h"
#include "storage/patient_data.h"
#include "storage/seance_data.h"

namespace velmora {

// The current participant's ID and "Name".
void FillFromPatient(TDB& db, TPatientData& patientData);

// Adds an examination under the participant parentID (through dbObject, or the
// database's examination set), stores the payload's Date, Status and Caption, and
// puts the new ID into the payload. True when the record was added.
bool CreateSeanceRecord(TDB& db, const QString& parentID, TSeanceData& seanceData,
                        TDBObject* dbObject = nullptr);

// Deletes the examination id with its folder; true when it was found.
bool DeleteSeanceRecord(TDB& db, const QString& id);

// The current examination's ID, "Date", "Status", "Name" (as Caption), "DataType"
// (0 when absent or not a number) and "StartedDataType" (-1 unless 0, 1 or 2). False when the set
// has no current record.
bool ReadSeanceData(TDB& db, TSeanceData& seanceData, TDBObject* dbObject = nullptr);

// An examination date as stored: "dd-mm-yyyy hh:nn".
QString FormatSeanceDate(const QDateTime& time);

// "Name" of the participant owning the examination that a record file prefix names
// (the examination folder, optionally followed by a session prefix such as "2_").
// Empty when the owner cannot be found. The participant set's cursor does not move.
QString RecordOwnerName(TDB& db, const QString& prefix);

}  // namespace velmora
