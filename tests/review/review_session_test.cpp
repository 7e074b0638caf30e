// The review session without widgets, on a real database and real record files: what is
// stored with the examination (the acceptance of suspicious intervals, the inversion, the
// detector settings), the recalculation of the beats (cancelled, done, failed) and saving.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <map>

#include "../support/file_bytes.h"
#include "review/review_session.h"
#include "review_test_support.h"
#include "storage/db.h"
#include "storage/db_records.h"
#include "storage/seance_data.h"

namespace velmora {
namespace {

using test::ReadBytes;
using Outcome = TBeatRecalculation::TOutcome;

// Every file below `root` with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& root) {
  std::map<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    files[file] = ReadBytes(file);
  }
  return files;
}

// Participant "Ann" with one examination: 20 s of ECG at 800 ms and its beats, one
// interval 37 % longer than the one before (suspicious).
class ReviewSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_.Open(dir_.path() + "/DB/");
    ASSERT_TRUE(db_.Patient->Add("Ann"));
    participant_ = db_.Patient->ID();
    TSeanceData seance;
    seance.Date = "01-02-2026 10:00";
    ASSERT_TRUE(CreateSeanceRecord(db_, participant_, seance));
    exam_ = seance.ID;
    test::WriteSyntheticEcg(exam_, 20, 800);
    std::vector<double> intervals(22, 800);
    intervals[6] = 1100;
    test::WriteBeats(exam_, test::BeatTimes(intervals, 300));
    session_.SetDatabase(&db_);
    session_.Open(exam_);
  }

  QString ExaminationValue(const char* name) {
    EXPECT_TRUE(db_.Seance->Find(exam_));
    return db_.Seance->GetValue(name);
  }
  QString ParticipantValue(const char* name) {
    EXPECT_TRUE(db_.Patient->Find(participant_));
    return db_.Patient->GetValue(name);
  }
  ReviewDocument& Doc() { return session_.Document(); }

  QTemporaryDir dir_;
  TDB db_;
  QString participant_;
  QString exam_;
  TReviewSession session_;
};

TEST_F(ReviewSessionTest, AcceptanceAndInversionAreStoredWithTheExamination) {
  ASSERT_TRUE(session_.ArtefactWarningDue());
  session_.AcceptArtefacts();
  EXPECT_FALSE(session_.ArtefactWarningDue());
  session_.StoreFlags();
  EXPECT_EQ(ExaminationValue("IgnoreInvalidRR"), "1");

  const double first = Doc().Ecg().Value[100];
  int samplesChanged = 0;
  QObject::connect(&Doc(), &ReviewDocument::samplesChanged, [&] { ++samplesChanged; });
  session_.InvertEcg();
  EXPECT_EQ(samplesChanged, 1);
  EXPECT_EQ(Doc().Ecg().Value[100], -first);
  EXPECT_EQ(ExaminationValue("InverseECG"), "1");

  // Reopened: both come back from the examination.
  session_.Close();
  EXPECT_TRUE(Doc().Beats().empty());
  session_.Open(exam_);
  EXPECT_TRUE(Doc().IgnoreInvalidRR());
  EXPECT_FALSE(session_.ArtefactWarningDue());
  EXPECT_EQ(Doc().Ecg().Value[100], -first);

  // An edit lowers the acceptance; saving stores "0". Inverting again restores the ECG.
  Doc().DeleteBeat(3);
  EXPECT_TRUE(session_.ArtefactWarningDue());
  session_.StoreFlags();
  EXPECT_EQ(ExaminationValue("IgnoreInvalidRR"), "0");
  session_.InvertEcg();
  EXPECT_EQ(ExaminationValue("InverseECG"), "0");
  session_.Open(exam_);
  EXPECT_EQ(Doc().Ecg().Value[100], first);
}

TEST_F(ReviewSessionTest, AStageStoresItsOwnAcceptance) {
  const QString stage = exam_ + "2_";
  test::WriteBeats(stage, test::BeatTimes({800, 800, 1100, 800, 800}));
  session_.Open(stage);
  ASSERT_TRUE(session_.ArtefactWarningDue());
  session_.AcceptArtefacts();
  session_.StoreFlags();
  EXPECT_EQ(ExaminationValue("2_IgnoreInvalidRR"), "1");
  EXPECT_EQ(ExaminationValue("IgnoreInvalidRR"), "");
}

TEST_F(ReviewSessionTest, SaveWritesTheEditsWithTheOwnersName) {
  const QByteArray before = ReadBytes(exam_ + "RR.bfd");
  QString error;
  EXPECT_TRUE(session_.SaveBeats(&error));  // nothing edited: nothing written
  EXPECT_EQ(ReadBytes(exam_ + "RR.bfd"), before);

  const std::size_t count = Doc().Beats().size();
  Doc().SetExcluded(2, true);
  Doc().DeleteBeat(10);
  ASSERT_TRUE(session_.SaveBeats(&error)) << error.toStdString();
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_TRUE(ReadBytes(exam_ + "RR.bfd").contains("Patient=Ann\r\n"));
  EXPECT_EQ(ReadBytes(exam_ + "badrr.dat"), QByteArray("3\r\n"));
  session_.Open(exam_);
  EXPECT_EQ(Doc().Beats().size(), count - 1);
  EXPECT_TRUE(Doc().Beats()[2].IsBad);
}

TEST_F(ReviewSessionTest, CancelledRecalculationLeavesEverythingAsItWas) {
  Doc().SetExcluded(3, true);
  QString error;
  ASSERT_TRUE(session_.SaveBeats(&error));
  Doc().DeleteBeat(10);  // pending, not saved
  const std::size_t edited = Doc().Beats().size();
  const int undo = Doc().UndoStack().count();
  const auto files = Snapshot(dir_.path());
  int loaded = 0;
  QObject::connect(&Doc(), &ReviewDocument::loaded, [&] { ++loaded; });

  EXPECT_EQ(session_.RecalculateBeats(std::nullopt, &error), Outcome::Cancelled);
  EXPECT_EQ(Snapshot(dir_.path()), files);
  EXPECT_EQ(ParticipantValue("Training.Algorithm.Threshold"), "");
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(Doc().Beats().size(), edited);
  EXPECT_EQ(Doc().UndoStack().count(), undo);
  EXPECT_TRUE(Doc().Beats()[3].IsBad);
}

TEST_F(ReviewSessionTest, RecalculationReplacesTheBeatsAndKeepsTheDetector) {
  // Where the dialog starts: the stored settings, or 100 µV and 400 ms.
  EXPECT_EQ(session_.StoredDetector().Threshold, 100.0f);
  EXPECT_EQ(session_.StoredDetector().SkipTime, 400.0f);
  EXPECT_FALSE(session_.StoredDetector().Manual);
  ASSERT_GT(session_.ProposedThreshold(), 0);

  session_.AcceptArtefacts();
  session_.StoreFlags();
  Doc().SetExcluded(3, true);
  Doc().DeleteBeat(10);
  int loaded = 0;
  QObject::connect(&Doc(), &ReviewDocument::loaded, [&] { ++loaded; });
  // The automatic detector; the dialog's threshold and skip time are kept all the same.
  TDetectorChoice choice;
  choice.Threshold = 150;
  choice.SkipTime = 350;
  QString error;
  ASSERT_EQ(session_.RecalculateBeats(choice, &error), Outcome::Saved) << error.toStdString();

  // Every R wave of 20 s at 800 ms again, nothing excluded, no edit pending.
  EXPECT_EQ(loaded, 1);
  EXPECT_GE(Doc().Beats().size(), 23u);
  EXPECT_LE(Doc().Beats().size(), 26u);
  EXPECT_FALSE(QFile::exists(exam_ + "badrr.dat"));
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Doc().UndoStack().count(), 0);
  EXPECT_FALSE(Doc().IgnoreInvalidRR());  // the new beats were never accepted
  EXPECT_EQ(ParticipantValue("Training.Algorithm.Threshold"), "150");
  EXPECT_EQ(ParticipantValue("Training.Algorithm.SkipTime"), "350");
  EXPECT_EQ(session_.StoredDetector().SkipTime, 350.0f);
}

TEST_F(ReviewSessionTest, FailedRecalculationKeepsTheEdits) {
  Doc().DeleteBeat(10);
  const std::size_t edited = Doc().Beats().size();
  // "RRpair.dat" cannot be replaced: a folder stands in its way.
  QFile::remove(exam_ + "RRpair.dat");
  ASSERT_TRUE(QDir().mkpath(exam_ + "RRpair.dat/x"));
  QString error;
  EXPECT_EQ(session_.RecalculateBeats(TDetectorChoice{}, &error), Outcome::Failed);
  EXPECT_TRUE(error.contains("RRpair.dat")) << error.toStdString();
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(Doc().Beats().size(), edited);
}

TEST(ReviewSessionWithoutDatabase, ReviewsAndStoresNothing) {
  QTemporaryDir dir;
  const QString prefix = dir.path() + "/";
  test::WriteSyntheticEcg(prefix, 10, 800);
  test::WriteBeats(prefix, test::BeatTimes(std::vector<double>(10, 800)));
  TReviewSession session;
  session.Open(prefix);
  const double first = session.Document().Ecg().Value[50];
  session.InvertEcg();
  EXPECT_EQ(session.Document().Ecg().Value[50], -first);
  session.AcceptArtefacts();
  session.StoreFlags();
  EXPECT_EQ(session.StoredDetector().Threshold, 100.0f);
  EXPECT_EQ(QDir(prefix).entryList(QDir::Files).size(), 2);  // ECG.bfd and RR.bfd only
}

}  // namespace
}  // namespace velmora
