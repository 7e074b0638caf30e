#pragma once

// The main window's view of the folder database: participants and examinations handed
// out as values (card, list rows) instead of shared cursors. It owns the single `TDB`
// that the session windows and the review read and write; the participant set's current
// record follows the participant whose card was read last.

#include <QDateTime>
#include <QString>
#include <QVector>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "examination/participant_record.h"
#include "storage/db.h"
#include "storage/patient_data.h"
#include "storage/seance_data.h"

namespace velmora {

struct TPatientRow {
  QString ID;
  QString Caption;  // "Name"
};

// The outcome of writing a card or a record: what the caller tells the operator.
struct TSaveOutcome {
  bool Found = false;    // the record exists
  bool Written = false;  // "Info.txt" holds the values now
  QString ID;            // the record's ID afterwards (a new name renames the folder)
  QString Error;         // why nothing was written (empty when written)
};

class TPatientDatabase {
 public:
  // The database rooted at `root` ("DB/" of the program folder); nothing is read yet.
  explicit TPatientDatabase(QString root);
  ~TPatientDatabase();  // the record sets save their pending values
  TPatientDatabase(const TPatientDatabase&) = delete;
  TPatientDatabase& operator=(const TPatientDatabase&) = delete;

  // Opens the database (the participant set lists every participant).
  void Open();
  TDB& Db() { return *db_; }
  const QString& Root() const { return root_; }

  // The participant set positioned on `id`, for the session windows that read and write
  // the participant's "Training.*" values in it; null when he is not in the database.
  TDBCustomObject* ParticipantSet(const QString& id);
  // Every participant in database order.
  QVector<TPatientRow> Patients();
  // The card of a participant; makes it the participant set's current record. None when
  // the participant is not in the database.
  std::optional<TParticipantRecord> ReadCard(const QString& id);
  // Writes every value of the card; a changed identifier renames the folder. Control
  // characters of the identifier become "_" (they would end up in the folder name).
  TSaveOutcome SaveCard(const QString& id, const TParticipantRecord& card);
  // Adds a participant named `name`; none when its folder could not be made.
  std::optional<TPatientRow> AddPatient(const QString& name, QString* error = nullptr);
  // Deletes the participant with all examinations; true when it was found.
  bool DeletePatient(const QString& id);

  // The examinations of a participant in database order.
  QVector<TSeanceData> Seances(const QString& patientID);
  // A new examination dated `when`; none when its folder could not be made.
  std::optional<TSeanceData> AddSeance(const QString& patientID, const QDateTime& when,
                                       QString* error = nullptr);
  bool DeleteSeance(const QString& id);
  // Positions the examination set on `id` and returns its values (HasRecords from its
  // folder); none when not found.
  std::optional<TSeanceData> FindSeance(const QString& id);
  // A session recorded on `id`: "DataType" and "Status" = "1".
  TSaveOutcome MarkRecorded(const QString& id, int dataType);
  // A session of kind `dataType` (DataType's codes) starts on `id`: "StartedDataType",
  // so that an interrupted examination is known to have been recording that kind.
  TSaveOutcome MarkStarted(const QString& id, int dataType);

 private:
  TSaveOutcome WriteSeanceValues(const QString& id,
                                 std::initializer_list<std::pair<QString, QString>> values);

  QString root_;
  std::unique_ptr<TDB> db_;
};

// An identifier fit to name a folder part: control characters become "_".
QString CleanIdentifier(const QString& text);

// Why a folder refuses writes, in words for a message; empty when it takes them.
QString FolderWriteProblem(const QString& folder);

}  // namespace velmora
