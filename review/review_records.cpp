/*
 * Reads and writes single named values of examination and participant records through the
 * database's shared record sets. Each accessor first checks that the database is open, derives the
 * parent record from the examination ID, and moves the set with a guard object. It reads or
 * updates while that guard lives; the guard's destructor then moves the set back.
 */
#include "review/review_records.h"

#include "storage/db.h"
#include "storage/db_records.h"

namespace velmora {
namespace {

// Moves a record set to `id` under `parent` and back when done.
class TCursorVisit {
 public:
  TCursorVisit(TDBObject& set, const QString& parent, const QString& id)
      : FSet(set), FOldParent(set.ParentID()), FOldID(set.ID()) {
    if (FSet.ParentID() != parent) {
      FSet.SetParentID(parent);
    }
    FFound = FSet.Find(id);
  }
  // The parent goes back before the ID, so Find() runs under the parent that was set when FOldID
  // was read. An empty FOldID leaves no record to return to, and then only the parent is restored.
  ~TCursorVisit() {
    if (FSet.ParentID() != FOldParent) {
      FSet.SetParentID(FOldParent);
    }
    if (!FOldID.isEmpty() && FSet.ID() != FOldID) {
      FSet.Find(FOldID);
    }
  }
  bool Found() const { return FFound; }

 private:
  TDBObject& FSet;
  QString FOldParent;
  QString FOldID;
  bool FFound = false;
};

}  // namespace

bool TReviewRecords::IsOpen() const {
  return FDB != nullptr && FDB->Seance && FDB->Patient && !FDB->Path.isEmpty();
}

std::optional<QString> TReviewRecords::ExaminationValue(const QString& examination,
                                                        const QString& name) const {
  if (!IsOpen() || examination.isEmpty()) {
    return std::nullopt;
  }
  TCursorVisit visit(*FDB->Seance, TDB::GetParentIDFromID(examination), examination);
  if (!visit.Found()) {
    return std::nullopt;
  }
  // The returned optional is built before `visit` is destroyed, so the value is taken while the
  // cursor still stands on the examination.
  return FDB->Seance->GetValue(name);
}

bool TReviewRecords::SetExaminationValue(const QString& examination, const QString& name,
                                         const QString& value) {
  if (!IsOpen() || examination.isEmpty()) {
    return false;
  }
  TCursorVisit visit(*FDB->Seance, TDB::GetParentIDFromID(examination), examination);
  if (!visit.Found()) {
    return false;
  }
  FDB->Seance->SetValue(name, value);
  // Update() has to run while `visit` is alive, because its destructor may move the cursor off the
  // edited record.
  return FDB->Seance->Update();
}

std::optional<QString> TReviewRecords::ParticipantValue(const QString& examination,
                                                        const QString& name) const {
  if (!IsOpen() || examination.isEmpty()) {
    return std::nullopt;
  }
  const QString participant = TDB::GetParentIDFromID(examination);
  // Passing the set's own current parent means the guard changes only the record, not the parent.
  TCursorVisit visit(*FDB->Patient, FDB->Patient->ParentID(), participant);
  if (!visit.Found()) {
    return std::nullopt;
  }
  return FDB->Patient->GetValue(name);
}

bool TReviewRecords::SetParticipantValue(const QString& examination, const QString& name,
                                         const QString& value) {
  if (!IsOpen() || examination.isEmpty()) {
    return false;
  }
  const QString participant = TDB::GetParentIDFromID(examination);
  TCursorVisit visit(*FDB->Patient, FDB->Patient->ParentID(), participant);
  if (!visit.Found()) {
    return false;
  }
  FDB->Patient->SetValue(name, value);
  return FDB->Patient->Update();
}

QString TReviewRecords::OwnerName(const QString& prefix) const {
  return IsOpen() ? RecordOwnerName(*FDB, prefix) : QString();
}

}  // namespace velmora
