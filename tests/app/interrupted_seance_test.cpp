// An examination whose session stopped before its end (the program killed, the machine
// off): what it is taken for, what a new start offers, and that its recordings are
// deleted only when listed, and only those.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/patient_database.h"
#include "app/record_removal.h"
#include "app/seance_state.h"
#include "killed_recording.h"
#include "review/recording_files.h"
#include "storage/info_file.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

void Touch(const QString& path, const QByteArray& bytes = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

class InterruptedSeanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<TPatientDatabase>(dir_.path() + QStringLiteral("/DB/"));
    db_->Open();
    const auto patient = db_->AddPatient(QStringLiteral("Вера"));
    ASSERT_TRUE(patient);
    patient_ = patient->ID;
  }
  QString NewSeance() {
    const auto seance = db_->AddSeance(patient_, QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    return seance ? seance->ID : QString();
  }
  // The examination's own record, as the list and the results read it.
  TSeanceData Read(const QString& id) { return db_->FindSeance(id).value_or(TSeanceData{}); }

  QTemporaryDir dir_;
  std::unique_ptr<TPatientDatabase> db_;
  QString patient_;
};

// Status, record files and the note of the kind started decide the state, what a new
// start offers and what marking it completed stores.
TEST_F(InterruptedSeanceTest, StateAndOfferedKindFollowStatusFilesAndStartedKind) {
  const struct {
    const char* status;  // "" for none
    int started;         // -1: no note
    const char* file;    // a record file in the folder, "" for none
    TSeanceState state;
    int restart;    // RestartDataType
    int completed;  // CompletedDataType
  } cases[] = {
      {"", -1, "", TSeanceState::New, 1, 0},
      {"", 2, "", TSeanceState::New, 2, 2},
      {"", 0, "RR.bfd", TSeanceState::Interrupted, 0, 0},
      {"", 1, "ECG.bfd", TSeanceState::Interrupted, 1, 1},
      {"", 2, "3_RR.bfd", TSeanceState::Interrupted, 2, 2},
      {"", -1, "RR.bfd", TSeanceState::Interrupted, -1, 0},  // older crash: operator chooses
      {"", -1, "badrr.dat", TSeanceState::New, 1, 0},        // exclusions alone record nothing
      {"1", 1, "RR.bfd", TSeanceState::Completed, 1, 1},
      {"1", -1, "", TSeanceState::Completed, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + "/" + std::to_string(c.started) + "/" + c.file);
    const QString id = NewSeance();
    ASSERT_FALSE(id.isEmpty());
    if (c.started >= 0) {
      ASSERT_TRUE(db_->MarkStarted(id, c.started).Written);
    }
    if (*c.status != 0) {
      ASSERT_TRUE(db_->MarkRecorded(id, c.started >= 0 ? c.started : 0).Written);
    }
    if (*c.file != 0) {
      Touch(id + QString::fromLatin1(c.file));
    }
    const TSeanceData seance = Read(id);
    EXPECT_EQ(SeanceStateOf(seance), c.state);
    EXPECT_EQ(RestartDataType(seance), c.restart);
    EXPECT_EQ(CompletedDataType(seance), c.completed);
    ASSERT_TRUE(db_->DeleteSeance(id));
  }
  // An unknown note is no note.
  const QString id = NewSeance();
  QStringList lines = ReadInfoFile(id + QStringLiteral("Info.txt")).Lines;
  lines << QStringLiteral("StartedDataType=7");
  ASSERT_TRUE(WriteInfoFile(id + QStringLiteral("Info.txt"), lines, InfoFileEncoding::Ansi));
  EXPECT_EQ(Read(id).StartedType, -1);
}

// The removal lists the record files and the exclusions of every session, deletes exactly
// those it listed, and names the file it could not delete.
TEST_F(InterruptedSeanceTest, RemovalListsAndDeletesOnlyTheRecordings) {
  const QString folder = NewSeance();
  for (const char* name : {"ECG.bfd", "RR.bfd", "2_RR.bfd", "badrr.dat", "2_badrr.dat", "z.rvf"}) {
    Touch(folder + QLatin1String(name));
  }
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("old.bfd")));
  const TRecordRemoval removal(folder);
  const QStringList listed{QStringLiteral("2_RR.bfd"), QStringLiteral("2_badrr.dat"),
                           QStringLiteral("ECG.bfd"), QStringLiteral("RR.bfd"),
                           QStringLiteral("badrr.dat")};
  EXPECT_EQ(removal.Files(), listed);
  EXPECT_TRUE(removal.MustConfirm());
  for (const QString& name : listed) {
    EXPECT_TRUE(removal.Question().contains(name)) << name.toStdString();
  }
  Touch(folder + QStringLiteral("3_RR.bfd"));  // came after the question: not agreed to
  QString error;
  EXPECT_TRUE(removal.Remove(&error)) << error.toStdString();
  EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("3_RR.bfd"), QStringLiteral("Info.txt"),
                                          QStringLiteral("old.bfd"), QStringLiteral("z.rvf")}));

  EXPECT_FALSE(TRecordRemoval(NewSeance()).MustConfirm());  // a new examination: nothing

  // A listed name that became a folder with content cannot be deleted: said, and the
  // files after it are kept.
  const QString other = NewSeance();
  Touch(other + QStringLiteral("ECG.bfd"));
  Touch(other + QStringLiteral("RR.bfd"));
  const TRecordRemoval stuck(other);
  ASSERT_TRUE(QFile::remove(other + QStringLiteral("ECG.bfd")));
  ASSERT_TRUE(QDir(other).mkpath(QStringLiteral("ECG.bfd/inside")));
  EXPECT_FALSE(stuck.Remove(&error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("ECG.bfd: "))) << error.toStdString();
  EXPECT_TRUE(QFile::exists(other + QStringLiteral("RR.bfd")));
}

// A monitoring killed with SIGKILL while recording: the examination is interrupted, its
// recording opens as it is, a new start offers a monitoring again, and nothing is deleted
// without the operator's yes.
TEST_F(InterruptedSeanceTest, AKilledMonitoringIsInterruptedAndKept) {
  const QString id = NewSeance();
  ASSERT_TRUE(db_->MarkStarted(id, 0).Written);  // as the main window does before the window
  ASSERT_TRUE(RecordUntilKilled(id, QStringLiteral("Вера"), 200));

  const TSeanceData seance = Read(id);
  EXPECT_EQ(seance.Status, QString());
  EXPECT_EQ(SeanceStateOf(seance), TSeanceState::Interrupted);
  EXPECT_EQ(RestartDataType(seance), 0);
  EXPECT_EQ(ShownDataType(seance), 0);

  const QByteArray rr = Bytes(id + QStringLiteral("RR.bfd"));
  const QByteArray ecg = Bytes(id + QStringLiteral("ECG.bfd"));
  const qsizetype header = RecordFileHeader(QStringLiteral("Вера")).size();
  EXPECT_EQ((rr.size() - header) % qsizetype(kRecordSize), 0);  // complete records only
  const TRecordingData data = LoadRecording(id);
  EXPECT_EQ(data.Problems, QString());
  EXPECT_EQ(qsizetype(data.Beats.size()), (rr.size() - header) / qsizetype(kRecordSize));
  EXPECT_GE(data.Beats.size(), 200u);
  EXPECT_FALSE(data.Ecg.Empty());

  const TRecordRemoval removal(id);
  EXPECT_TRUE(removal.MustConfirm());
  EXPECT_EQ(removal.Files(), (QStringList{QStringLiteral("ECG.bfd"), QStringLiteral("RR.bfd")}));
  // Looking and asking deleted nothing.
  EXPECT_EQ(Bytes(id + QStringLiteral("RR.bfd")), rr);
  EXPECT_EQ(Bytes(id + QStringLiteral("ECG.bfd")), ecg);

  ASSERT_TRUE(db_->MarkRecorded(id, CompletedDataType(seance)).Written);
  const TSeanceData completed = Read(id);
  EXPECT_EQ(SeanceStateOf(completed), TSeanceState::Completed);
  EXPECT_EQ(completed.DataType, 0);
  EXPECT_EQ(Bytes(id + QStringLiteral("RR.bfd")), rr);
}

}  // namespace
