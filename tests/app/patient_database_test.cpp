// The database as the main window sees it: cards and lists as values, renames, names
// that try to leave the database, and writes that fail without losing the values.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/patient_database.h"
#include "storage/info_file.h"

using namespace velmora;

namespace {

// Runs the database against a real folder tree: each test gets a fresh temporary directory, and
// the database lives in its DB subfolder. A participant's ID is the path of its folder with a
// closing slash, so the tests hand IDs back to the database and also use them to look for files or
// put obstacles on disk. SaveCard can move that folder, after which the old ID is dead and the one
// in its outcome, or from a new listing, has to be used.
class PatientDatabaseTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs with db_ unset.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The closing slash matters: ExpectAllInsideData appends "DATA" directly to this string.
    root_ = dir_.path() + QStringLiteral("/DB/");
    db_ = std::make_unique<TPatientDatabase>(root_);
    db_->Open();
  }

  // The values set here differ from one another, so two fields swapped on the way to or from disk
  // would break the comparison of whole records.
  TParticipantRecord FullCard(const QString& name) {
    TParticipantRecord c;
    c.Identifier = name;
    c.Surname = QStringLiteral("Иванов");
    c.Age = QStringLiteral("34");
    c.Address = QStringLiteral("ул. Лесная, 5\r\nкв. 7");  // a line break survives
    c.Phone = QStringLiteral("+7 900 000");
    c.Education = QStringLiteral("высшее");
    c.Occupation = QStringLiteral("инженер");
    c.Workplace = QStringLiteral("завод");
    c.Gender = QStringLiteral("W");
    c.Height = QStringLiteral("172");
    c.Antro2 = QStringLiteral("90");
    c.Antro3Men = QStringLiteral("41");
    c.Antro3Women = QStringLiteral("48");
    c.Antro4 = QStringLiteral("x");
    c.Weight = QStringLiteral("64");
    return c;
  }

  // Every folder below the database's data folder stays inside it.
  void ExpectAllInsideData() {
    // Symbolic links are resolved on both sides of the comparison, since the temporary directory
    // may itself be reached through one. The folder must exist by now, because canonicalPath gives
    // an empty string otherwise.
    const QString data = QDir(root_ + QStringLiteral("DATA")).canonicalPath();
    QDir top(dir_.path());
    // A name such as "../../evil" taken literally under DB/DATA would land next to DB, so DB must
    // be the only folder here, hidden ones included.
    const QStringList outside = top.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(outside, QStringList{QStringLiteral("DB")});
    for (const QString& entry : QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      EXPECT_TRUE(QFileInfo(data + u'/' + entry).canonicalFilePath().startsWith(data + u'/'))
          << entry.toStdString();
    }
  }

  // Members are destroyed in reverse order, so the database goes before the directory it works in
  // is deleted.
  QTemporaryDir dir_;
  QString root_;
  std::unique_ptr<TPatientDatabase> db_;
};

TEST_F(PatientDatabaseTest, CardRoundTripKeepsHiddenValuesAndRenamesWithExaminations) {
  const auto added = db_->AddPatient(QStringLiteral("Безымянный"));
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->ID.endsWith(QStringLiteral("/Student0001_Безымянный/")));
  // The examination is added before the card is saved, so the rename below has to carry it along.
  const auto seance = db_->AddSeance(added->ID, QDateTime(QDate(2015, 1, 1), QTime(0, 0)));
  ASSERT_TRUE(seance);
  EXPECT_EQ(seance->Date, QStringLiteral("01-01-2015 00:00"));

  const TParticipantRecord card = FullCard(QStringLiteral("Анна"));
  const TSaveOutcome out = db_->SaveCard(added->ID, card);
  EXPECT_TRUE(out.Found && out.Written) << out.Error.toStdString();
  EXPECT_TRUE(out.ID.endsWith(QStringLiteral("/Student0001_Анна/")));
  EXPECT_FALSE(QFileInfo::exists(added->ID));

  // Another database object on the same folder (a restart) reads the same card.
  TPatientDatabase again(root_);
  again.Open();
  const QVector<TPatientRow> rows = again.Patients();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].Caption, QStringLiteral("Анна"));
  EXPECT_EQ(again.ReadCard(rows[0].ID), card);
  const QVector<TSeanceData> seances = again.Seances(rows[0].ID);
  ASSERT_EQ(seances.size(), 1);
  // Examination IDs start with the participant's folder, so those obtained before the rename no
  // longer match.
  EXPECT_TRUE(seances[0].ID.startsWith(out.ID));
  EXPECT_TRUE(again.MarkRecorded(seances[0].ID, 1).Written);
  // The list in seances is a copy taken before the change, so the entry is fetched again.
  const auto marked = again.FindSeance(seances[0].ID);
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->Status, QStringLiteral("1"));
  EXPECT_EQ(marked->DataType, 1);
}

TEST_F(PatientDatabaseTest, TypedNamesNeverLeaveTheDatabase) {
  const QString names[] = {QStringLiteral(".."),
                           QStringLiteral("../../evil"),
                           QStringLiteral("/etc/passwd"),
                           QStringLiteral("a\\b"),
                           QStringLiteral("tab\there\nnew"),
                           QString(QChar(0)) + QStringLiteral("x"),
                           QStringLiteral("   ")};
  // Each name is tried twice: as a new participant, then with "/.." added as a rename, so ".."
  // also becomes "../..".
  for (const QString& name : names) {
    const auto added = db_->AddPatient(name);
    ASSERT_TRUE(added) << name.toStdString();
    TParticipantRecord card;
    card.Identifier = name + QStringLiteral("/..");
    const TSaveOutcome out = db_->SaveCard(added->ID, card);
    EXPECT_TRUE(out.Written) << name.toStdString() << out.Error.toStdString();
    // Cutting off the root leaves only the part of the path that the database composed.
    EXPECT_FALSE(out.ID.mid(root_.size()).contains(QStringLiteral("/../")));
    EXPECT_FALSE(QFileInfo(out.ID).fileName().contains(u'\t'));
  }
  ExpectAllInsideData();
  // Seven names must give seven participants: none lost, none merged with another.
  EXPECT_EQ(db_->Patients().size(), std::size(names));
}

TEST_F(PatientDatabaseTest, FailedWritesSayWhyAndKeepTheRecord) {
  const auto added = db_->AddPatient(QStringLiteral("Пётр"));
  ASSERT_TRUE(added);
  // "Info.txt" that cannot be replaced (a folder in its place) stands for any write error
  // (tests may run as root, where permissions do not stop a write).
  const QString info = added->ID + QStringLiteral("Info.txt");
  // The file has to go first, because mkpath cannot make a folder where a file stands.
  ASSERT_TRUE(QFile::remove(info));
  ASSERT_TRUE(QDir().mkpath(info + QStringLiteral("/x")));
  TParticipantRecord card = FullCard(QStringLiteral("Пётр"));
  const TSaveOutcome out = db_->SaveCard(added->ID, card);
  EXPECT_TRUE(out.Found);
  EXPECT_FALSE(out.Written);
  EXPECT_FALSE(out.Error.isEmpty());
  // The identifier is unchanged, so no rename is due and the old ID must still be usable.
  EXPECT_EQ(out.ID, added->ID);

  // A data folder that cannot be made: no participant, a reason, nothing half made.
  TPatientDatabase blocked(dir_.path() + QStringLiteral("/Blocked/"));
  QDir().mkpath(dir_.path() + QStringLiteral("/Blocked"));
  QFile file(dir_.path() + QStringLiteral("/Blocked/DATA"));
  // Opening for writing creates the empty file that occupies the name of the data folder.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  blocked.Open();
  QString error;
  EXPECT_FALSE(blocked.AddPatient(QStringLiteral("x"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(blocked.AddSeance(dir_.path() + QStringLiteral("/nobody/"), QDateTime(), &error));
  EXPECT_FALSE(blocked.ReadCard(dir_.path() + QStringLiteral("/nobody/")));
}

TEST_F(PatientDatabaseTest, DeletingRemovesTheFoldersAndUnknownIDsAreRefused) {
  const auto a = db_->AddPatient(QStringLiteral("A"));
  const auto b = db_->AddPatient(QStringLiteral("B"));
  ASSERT_TRUE(a && b);
  const auto s1 = db_->AddSeance(a->ID, QDateTime::currentDateTime());
  // This one is not deleted by itself, so DeletePatient has to remove a folder that still holds an
  // examination.
  const auto s2 = db_->AddSeance(a->ID, QDateTime::currentDateTime());
  ASSERT_TRUE(s1 && s2);
  EXPECT_TRUE(db_->DeleteSeance(s1->ID));
  EXPECT_FALSE(QFileInfo::exists(s1->ID));
  EXPECT_FALSE(db_->DeleteSeance(s1->ID));
  EXPECT_FALSE(db_->FindSeance(s1->ID));
  EXPECT_TRUE(db_->DeletePatient(a->ID));
  EXPECT_FALSE(QFileInfo::exists(s2->ID));
  EXPECT_FALSE(db_->DeletePatient(a->ID));
  EXPECT_FALSE(db_->DeletePatient(QString()));
  ASSERT_EQ(db_->Patients().size(), 1);
  // Found separates an unknown ID from a failed write, where it stays true.
  EXPECT_FALSE(db_->SaveCard(a->ID, FullCard(QStringLiteral("A"))).Found);
}

}  // namespace
