/*
 * Serves participants and examinations to the main window by moving the cursors of the two record
 * sets in `db_` and copying the current record out into values. Record IDs double as folder paths,
 * so the same string goes to Find, to IsFolder and to the write probe. Open comes first, as the
 * constructor just keeps the root and makes the TDB. Changes go through SetValue and then Update,
 * and FolderWriteProblem supplies the reason shown when a folder refuses them. The cursors are
 * shared: a call here can move a set that another holder of the TDB is using.
 */
#include "app/patient_database.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "app/seance_state.h"
#include "examination/examination_status.h"
#include "storage/db_records.h"
#include "storage/lang.h"

namespace velmora {
namespace {

const QString kName = QStringLiteral("Name");

bool IsFolder(const QString& id) {
  return !id.isEmpty() && QFileInfo(id).isDir();
}

// Why a record folder could not be made under `parent`.
QString FolderCreateProblem(const QString& parent) {
  // The probe can succeed although making the folder has failed; the general text then stands in,
  // so that the operator still gets a reason.
  const QString problem = FolderWriteProblem(parent);
  return problem.isEmpty() ? LangText(u"mf.err.mkdir", QStringLiteral("папку не удалось создать"))
                           : problem;
}

}  // namespace

QString CleanIdentifier(const QString& text) {
  QString clean = text;
  // Replacement is one for one and keeps the length: "Ann", a tab and "Lee" become "Ann_Lee".
  for (QChar& c : clean) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      c = u'_';
    }
  }
  return clean;
}

// The folder may not exist yet, so the checks run on its nearest existing ancestor. Volume state
// is tested before the probe file because it gives a clearer message than the file error would.
QString FolderWriteProblem(const QString& folder) {
  QString existing = folder;
  while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
    // For "D:/DB/7/" path() would return "D:/DB/7" and merely lose the slash; with the slash cut
    // first, one step reaches "D:/DB".
    existing = QFileInfo(existing.endsWith(u'/') ? existing.chopped(1) : existing).path();
    if (existing == QStringLiteral(".")) {
      break;
    }
  }
  const QStorageInfo storage(existing);
  if (storage.isValid() && storage.isReadOnly()) {
    return LangText(u"mf.err.readonly", QStringLiteral("диск защищён от записи"));
  }
  // An invalid QStorageInfo reports -1 bytes available, which would pass for a full disk without
  // the isValid test.
  if (storage.isValid() && storage.bytesAvailable() < 4096) {
    return LangText(u"mf.err.full", QStringLiteral("на диске нет места"));
  }
  // Creating a real file settles what the volume flags cannot tell, such as folder permissions.
  // QTemporaryFile deletes it when the function returns.
  QTemporaryFile probe(existing + QStringLiteral("/.velmora-write-XXXXXX"));
  if (!probe.open()) {
    return probe.errorString();
  }
  // 64 bytes fit into the file's buffer, so a refusal by the disk may not show until flush.
  if (probe.write(QByteArray(64, ' ')) != 64 || !probe.flush()) {
    return probe.errorString();
  }
  return {};
}

TPatientDatabase::TPatientDatabase(QString root)
    : root_(std::move(root)), db_(std::make_unique<TDB>()) {}

TPatientDatabase::~TPatientDatabase() = default;

void TPatientDatabase::Open() {
  db_->Open(root_);
}

TDBCustomObject* TPatientDatabase::ParticipantSet(const QString& id) {
  TPatientDBObject& set = *db_->Patient;
  // The caller gets the shared set itself, not a copy; a later Find or SetParentID here moves it
  // under him.
  return !id.isEmpty() && set.Find(id) ? &set : nullptr;
}

QVector<TPatientRow> TPatientDatabase::Patients() {
  QVector<TPatientRow> rows;
  TPatientDBObject& set = *db_->Patient;
  set.SetParentID(QString());
  rows.reserve(set.Records().size());
  // Eof or an empty ID ends the loop before the first read, so an empty database gives an empty
  // list.
  for (bool more = !set.Eof() && !set.ID().isEmpty(); more; more = set.Next()) {
    TPatientData data;
    FillFromPatient(*db_, data);
    rows.append({data.ID, data.Caption});
  }
  return rows;
}

std::optional<TParticipantRecord> TPatientDatabase::ReadCard(const QString& id) {
  TPatientDBObject& set = *db_->Patient;
  if (id.isEmpty() || !set.Find(id)) {
    return std::nullopt;
  }
  return ReadParticipantRecord([&set](const QString& key) { return set.GetValue(key); });
}

TSaveOutcome TPatientDatabase::SaveCard(const QString& id, const TParticipantRecord& card) {
  TSaveOutcome out;
  TPatientDBObject& set = *db_->Patient;
  if (id.isEmpty() || !set.Find(id)) {
    out.ID = id;
    out.Error = LangText(u"mf.err.nopatient", QStringLiteral("участника больше нет в базе данных"));
    return out;
  }
  out.Found = true;
  // Probed before the first SetValue, so that a refusal leaves the set's values as they were.
  const QString problem = FolderWriteProblem(id);
  if (!problem.isEmpty()) {
    out.ID = id;
    out.Error = problem;
    return out;
  }
  for (const TParticipantKey& v : kParticipantKeys) {
    const QString name = QString::fromLatin1(v.name);
    const QString value = v.field == &TParticipantRecord::Identifier
                              ? CleanIdentifier(card.Identifier)
                              : card.*v.field;
    if (name == kName && value == set.GetValue(kName)) {
      continue;  // an unchanged identifier renames nothing
    }
    set.SetValue(name, value);
  }
  // Taken after the loop, because setting a new name renames the folder and so changes the ID.
  out.ID = set.ID();
  out.Written = set.Update();
  if (!out.Written) {
    // A rename that failed leaves the set on a folder that does not exist: list again
    // so that the cursor and the disk agree.
    const bool moved = !IsFolder(out.ID);
    set.SetParentID(QString());
    if (moved && IsFolder(id)) {
      out.ID = id;
    }
    set.Find(out.ID);
    out.Error = FolderWriteProblem(out.ID);
    if (out.Error.isEmpty()) {
      out.Error = LangText(u"mf.err.write", QStringLiteral("файл не удалось записать"));
    }
  }
  return out;
}

std::optional<TPatientRow> TPatientDatabase::AddPatient(const QString& name, QString* error) {
  TPatientDBObject& set = *db_->Patient;
  if (set.ParentID().isEmpty()) {
    set.SetParentID(QString());
  }
  const QString problem = FolderWriteProblem(db_->DataPath);
  // The order matters: nothing is added when the probe fails, and set.ID() names the new record
  // only after Add. IsFolder then confirms that the folder is really on disk.
  if (!problem.isEmpty() || !set.Add(CleanIdentifier(name)) || !IsFolder(set.ID())) {
    if (error != nullptr) {
      *error = problem.isEmpty() ? FolderCreateProblem(db_->DataPath) : problem;
    }
    set.SetParentID(QString());
    return std::nullopt;
  }
  return TPatientRow{set.ID(), set.GetValue(kName)};
}

bool TPatientDatabase::DeletePatient(const QString& id) {
  TPatientDBObject& set = *db_->Patient;
  if (id.isEmpty() || !set.Find(id)) {
    return false;
  }
  // Delete takes no ID and acts on the current record, hence the Find before it.
  return set.Delete();
}

QVector<TSeanceData> TPatientDatabase::Seances(const QString& patientID) {
  QVector<TSeanceData> rows;
  if (patientID.isEmpty()) {
    return rows;
  }
  TSeanceDBObject& set = *db_->Seance;
  set.SetParentID(patientID);
  rows.reserve(set.Records().size());
  for (bool more = !set.Eof() && !set.ID().isEmpty(); more; more = set.Next()) {
    TSeanceData data;
    ReadSeanceData(*db_, data);
    data.HasRecords = HasRecordFiles(data.ID);
    rows.append(data);
  }
  return rows;
}

std::optional<TSeanceData> TPatientDatabase::AddSeance(const QString& patientID,
                                                       const QDateTime& when, QString* error) {
  TSeanceData data;
  data.Date = FormatSeanceDate(when);
  // A missing participant folder needs its own test: FolderWriteProblem would climb to an existing
  // ancestor and might report no problem.
  const QString problem =
      IsFolder(patientID)
          ? FolderWriteProblem(patientID)
          : LangText(u"mf.err.nofolder", QStringLiteral("папка участника не найдена"));
  if (!problem.isEmpty() || !CreateSeanceRecord(*db_, patientID, data) || !IsFolder(data.ID)) {
    if (error != nullptr) {
      *error = problem.isEmpty() ? FolderCreateProblem(patientID) : problem;
    }
    return std::nullopt;
  }
  return data;
}

bool TPatientDatabase::DeleteSeance(const QString& id) {
  return !id.isEmpty() && DeleteSeanceRecord(*db_, id);
}

std::optional<TSeanceData> TPatientDatabase::FindSeance(const QString& id) {
  TSeanceDBObject& set = *db_->Seance;
  if (id.isEmpty()) {
    return std::nullopt;
  }
  // The set lists the examinations of one participant at a time, so the parent is derived from the
  // ID before Find can succeed.
  set.SetParentID(TDB::GetParentIDFromID(id));
  if (!set.Find(id)) {
    return std::nullopt;
  }
  TSeanceData data;
  ReadSeanceData(*db_, data);
  data.HasRecords = HasRecordFiles(data.ID);
  return data;
}

TSaveOutcome TPatientDatabase::MarkRecorded(const QString& id, int dataType) {
  return WriteSeanceValues(id,
                           {{QStringLiteral("DataType"), QString::number(dataType)},
                            {QStringLiteral("Status"), InfoText(TExaminationStatus::Recorded)}});
}

// Uses a key of its own and leaves "DataType" and "Status" untouched until MarkRecorded writes
// them.
TSaveOutcome TPatientDatabase::MarkStarted(const QString& id, int dataType) {
  return WriteSeanceValues(id, {{QStringLiteral("StartedDataType"), QString::number(dataType)}});
}

TSaveOutcome TPatientDatabase::WriteSeanceValues(
    const QString& id, std::initializer_list<std::pair<QString, QString>> values) {
  TSaveOutcome out;
  out.ID = id;
  // Called for its side effect: it positions the examination set on `id`, and the SetValue calls
  // below rely on that.
  if (!FindSeance(id)) {
    out.Error =
        LangText(u"mf.err.noseance", QStringLiteral("обследования больше нет в базе данных"));
    return out;
  }
  out.Found = true;
  TSeanceDBObject& set = *db_->Seance;
  for (const auto& [name, value] : values) {
    set.SetValue(name, value);
  }
  out.Written = set.Update();
  if (!out.Written) {
    out.Error = FolderWriteProblem(id);
  }
  return out;
}

}  // namespace velmora
