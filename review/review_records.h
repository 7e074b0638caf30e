#pragma once

// The database values the review reads and writes: the examination's "InverseECG" and
// "…IgnoreInvalidRR", the participant's detector settings and the owner's name for the
// record header. The shared record cursors are put back where they were afterwards.

#include <QString>
#include <optional>

namespace velmora {

class TDB;

class TReviewRecords {
 public:
  explicit TReviewRecords(TDB* db) : FDB(db) {}
  bool IsOpen() const;

  // A value of the examination folder `examination` (ending with "/"); none when the
  // database is closed or the record is not found.
  std::optional<QString> ExaminationValue(const QString& examination, const QString& name) const;
  bool SetExaminationValue(const QString& examination, const QString& name, const QString& value);
  // A value of the participant that owns `examination`.
  std::optional<QString> ParticipantValue(const QString& examination, const QString& name) const;
  bool SetParticipantValue(const QString& examination, const QString& name, const QString& value);
  // "Name" of the owner of a recording prefix; empty when unknown.
  QString OwnerName(const QString& prefix) const;

 private:
  TDB* FDB;
};

}  // namespace velmora
