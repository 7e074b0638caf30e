#include "examination/import_examination.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "acquisition/record_codec.h"
#include "examination/examination_status.h"
#include "examination/recording_beats.h"
#include "platform/text_codec.h"
#include "storage/db.h"
#include "storage/db_object.h"
#include "storage/db_records.h"
#include "storage/info_file.h"
#include "storage/name_value_lines.h"
#include "storage/seance_data.h"

namespace velmora {

namespace {

// The RR.bfd records of the imported beats: (beat time s, interval ending there ms),
// 0 for the first beat, as a session writes them.
std::vector<TRecordPair> ImportRecords(const TRRList& beats) {
  std::vector<TRecordPair> records;
  records.reserve(beats.size());
  for (std::size_t j = 0; j < beats.size(); ++j) {
    const double interval = j == 0 ? 0.0 : static_cast<double>(beats[j].Rtime - beats[j - 1].Rtime);
    records.push_back({static_cast<float>(static_cast<double>(beats[j].Rtime) / 1000.0),
                       static_cast<float>(interval)});
  }
  return records;
}

}  // namespace

bool ImportExamination(const QString& participantFolder, const TRRImport& import,
                       const QString& sourceName, QString& examinationID, std::string& error) {
  const QFileInfo folder(participantFolder);
  if (!folder.isDir()) {
    error = participantFolder.toStdString() + ": no such participant folder";
    return false;
  }
  const TRRList beats = ImportedBeats(import);
  if (beats.size() < 2) {
    error = "no intervals to import";
    return false;
  }
  QString participant = QDir::cleanPath(folder.absoluteFilePath());
  // Participants live in the database's "DATA" folder; anything else (an examination,
  // the database itself) would get an examination where no list looks for one.
  if (QFileInfo(participant).dir().dirName().compare(QStringLiteral("DATA"), Qt::CaseInsensitive) !=
      0) {
    error = participantFolder.toStdString() +
            ": not a participant folder (participants lie in a database's DATA folder)";
    return false;
  }
  participant += u'/';
  const QStringList participantInfo =
      ReadInfoFile(participant + QString::fromUtf16(kInfoFileName)).Lines;
  const QString owner = UnescapeInfoValue(ValueOfName(participantInfo, u"Name"));

  TDB db;
  db.Open(QFileInfo(QDir::cleanPath(participant + QStringLiteral("../.."))).absoluteFilePath());
  TSeanceData seance;
  seance.Date = FormatSeanceDate(QDateTime::currentDateTime());
  seance.Status = InfoText(TExaminationStatus::Recorded);
  if (!CreateSeanceRecord(db, participant, seance) || !QFileInfo(seance.ID).isDir()) {
    error = participant.toStdString() + ": cannot create an examination folder here";
    if (!seance.ID.isEmpty()) {
      QDir(seance.ID).removeRecursively();
    }
    return false;
  }
  db.Seance->SetValue(QStringLiteral("DataType"), InfoText(TExaminationKind::Monitoring));
  db.Seance->SetValue(QStringLiteral("Imported"), sourceName);
  const bool info_written = db.Seance->Update();
  // With "RRpair.dat" beside it, so that a long recording keeps its exact beat times.
  std::string write_error;
  if (!info_written ||
      !SaveBeatFiles(QFile::encodeName(seance.ID).toStdString(), beats, ImportRecords(beats),
                     EncodeAnsi(owner).toStdString(), write_error)) {
    error = info_written ? write_error : seance.ID.toStdString() + "Info.txt: cannot write";
    QDir(seance.ID).removeRecursively();
    return false;
  }
  examinationID = seance.ID;
  return true;
}

}  // namespace velmora
