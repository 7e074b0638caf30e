// The examination workflow without windows: a real database in a temporary folder, the
// operator's answers and the session given as functions. The participant is handed over
// explicitly; nothing is deleted before the operator agreed and gave the parameters;
// a new examination that recorded nothing goes again.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/examination_workflow.h"
#include "app/seance_state.h"

using namespace velmora;

namespace {

// Runs TExaminationWorkflow with host callbacks that note each call in log_ and answer from the
// fixture's fields. A test sets those fields, calls the workflow and compares log_ with the
// expected steps in their exact order, then checks the files and the stored examination. SetUp
// gives each test its own folder, database, participant and workflow, so no state passes from one
// test to the next.
class ExaminationWorkflowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<TPatientDatabase>(dir_.path() + QStringLiteral("/DB/"));
    db_->Open();
    const auto added = db_->AddPatient(QStringLiteral("Вера"));
    ASSERT_TRUE(added);
    who_ = {added->ID, QStringLiteral("Вера")};

    TExaminationHost host;
    host.AskKind = [this] {
      log_ << QStringLiteral("kind");
      return kind_;
    };
    // The question is kept so that a test can check which files the operator was told about.
    host.ConfirmRemoval = [this](const QString& question) {
      log_ << QStringLiteral("confirm");
      question_ = question;
      return confirm_;
    };
    host.AskParameters = [this](int, TSessionParameters& parameters) {
      log_ << QStringLiteral("parameters");
      // Filled in even when the answer is a cancel, so the workflow has to go by the returned
      // value. The time comes back in the "run" entry, which proves that the parameters reached
      // the session.
      parameters.Time = QStringLiteral("05:00");
      return parameters_;
    };
    host.RunSession = [this](int kind, const QString& id, const TExaminationParticipant& who,
                             const TSessionParameters& parameters) {
      // "old" or "clean" tells whether RR.bfd was still there when the session began, that is,
      // whether the removal came before the run. A participant other than the one handed over
      // shows up as "?".
      log_ << QStringLiteral("run %1 %2 %3 %4")
                  .arg(kind)
                  .arg(QFileInfo::exists(id + QStringLiteral("RR.bfd")) ? "old" : "clean",
                       who.ID == who_.ID ? who.Name : QStringLiteral("?"), parameters.Time);
      // Added only when a course goes on, as in "run 2 old Вера 05:00 from 3"; a start from the
      // first session keeps the short entry.
      if (parameters.FirstSession > 1) {
        log_.last() += QStringLiteral(" from %1").arg(parameters.FirstSession);
      }
      if (records_) {
        Write(id + QStringLiteral("RR.bfd"), "new");
      }
      // With records_ false the value of end_ does not count: no file is written and the session
      // reports NotRecorded.
      return records_ ? end_ : TSessionEnd::NotRecorded;
    };
    host.ConfirmContinue = [this](int done) {
      log_ << QStringLiteral("continue after %1").arg(done);
      return continue_;
    };
    host.SaveReview = [this] { log_ << QStringLiteral("save review"); };
    host.CloseReview = [this] { log_ << QStringLiteral("close review"); };
    // Errors go to the same log, so an unexpected one breaks the comparison of the steps.
    host.ShowError = [this](const QString& text) { log_ << QStringLiteral("error ") + text; };
    host.ShowNotFound = [this](const QString& text) { log_ << QStringLiteral("missing ") + text; };
    workflow_ = std::make_unique<TExaminationWorkflow>(*db_, std::move(host));
  }
  // ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
  // runs on after a failed open.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // A missing file reads as empty, so comparing with "old" or "new" also fails when the file is
  // gone.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order: the workflow goes before the database it was built on,
  // and the folder goes after both.
  QTemporaryDir dir_;
  std::unique_ptr<TPatientDatabase> db_;
  std::unique_ptr<TExaminationWorkflow> workflow_;
  TExaminationParticipant who_;
  // The defaults make an examination that is agreed to, recorded and complete. Tests change only
  // the answers they are about.
  int kind_ = skMonitoring;
  bool confirm_ = true;
  bool parameters_ = true;
  bool records_ = true;
  TSessionEnd end_ = TSessionEnd::Complete;
  bool continue_ = false;
  QString question_;
  QStringList log_;
};

TEST_F(ExaminationWorkflowTest, ANewExaminationIsRecordedOrGoesAgain) {
  struct TCase {
    const char* what;
    int kind;
    bool parameters;
    bool records;
    QStringList log;
  };
  const TCase cases[] = {
      {"kind cancelled", 0, true, true, {"kind"}},
      {"parameters cancelled", skTraining, false, true, {"kind", "save review", "parameters"}},
      {"nothing recorded",
       skMonitoring,
       true,
       false,
       // Nothing of it to delete: the review stays as it was.
       {"kind", "save review", "parameters", "run 1 clean Вера 05:00"}},
  };
  for (const TCase& c : cases) {
    // Names the case in each failure message, as all cases share the same checks.
    SCOPED_TRACE(c.what);
    kind_ = c.kind;
    parameters_ = c.parameters;
    records_ = c.records;
    log_.clear();
    const auto added = workflow_->Create(who_, QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    ASSERT_TRUE(added);
    const auto outcome = workflow_->RecordNew(added->ID, who_);
    EXPECT_FALSE(outcome.Recorded);
    EXPECT_TRUE(outcome.RolledBack);
    // The ID is the path of the examination's folder, so this shows that the rollback reached the
    // disk as well as the result.
    EXPECT_FALSE(QFileInfo::exists(added->ID));
    EXPECT_EQ(log_, c.log);
  }

  kind_ = skGame;
  // The last case left records_ false; parameters_ is already true again.
  records_ = true;
  log_.clear();
  const auto added = workflow_->Create(who_, QDateTime(QDate(2026, 3, 1), QTime(11, 0)));
  ASSERT_TRUE(added);
  const auto outcome = workflow_->RecordNew(added->ID, who_);
  EXPECT_TRUE(outcome.Recorded);
  EXPECT_FALSE(outcome.RolledBack);
  EXPECT_EQ(log_.last(), QStringLiteral("run 3 clean Вера 05:00"));
  const auto stored = db_->FindSeance(added->ID);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Status, QStringLiteral("1"));
  // The stored type is one less than the kind: skGame is logged as "run 3" and stored as 2.
  EXPECT_EQ(stored->DataType, 2);
  EXPECT_EQ(stored->StartedType, 2);
  EXPECT_TRUE(workflow_->Delete(added->ID));
  EXPECT_FALSE(QFileInfo::exists(added->ID));
}

TEST_F(ExaminationWorkflowTest, EarlierRecordingsGoOnlyAfterAYesAndTheParameters) {
  const auto added = db_->AddSeance(who_.ID, QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
  ASSERT_TRUE(added);
  const QString id = added->ID;
  // File names are appended straight to the ID, which serves as a path prefix.
  Write(id + QStringLiteral("RR.bfd"), "old");
  Write(id + QStringLiteral("badrr.dat"), "x");
  ASSERT_TRUE(db_->MarkStarted(id, 1).Written);  // a training was interrupted
  // Reads the record anew on each call, because the workflow changes it in the database. The
  // examination must exist, as the optional is dereferenced unchecked.
  auto examination = [&] { return *db_->FindSeance(id); };
  ASSERT_EQ(SeanceStateOf(examination()), TSeanceState::Interrupted);

  confirm_ = false;
  EXPECT_FALSE(workflow_->StartAgain(examination(), who_));
  EXPECT_TRUE(question_.contains(QStringLiteral("RR.bfd")));
  // A refused removal must leave the recording as it was.
  EXPECT_EQ(Read(id + QStringLiteral("RR.bfd")), "old");

  confirm_ = true;
  // Now the removal is agreed to but the parameters are cancelled. The old file must survive this
  // too, so deletion has to wait for both answers.
  parameters_ = false;
  EXPECT_FALSE(workflow_->StartAgain(examination(), who_));
  EXPECT_EQ(Read(id + QStringLiteral("RR.bfd")), "old");

  parameters_ = true;
  // Drops the entries of the two refused attempts, so that the comparison below covers one start.
  log_.clear();
  EXPECT_TRUE(workflow_->StartAgain(examination(), who_));
  // The kind that was interrupted, not asked; the course not continued (the operator's no);
  // the review let go before the files went.
  EXPECT_EQ(log_, (QStringList{"continue after 1", "save review", "confirm", "parameters",
                               "close review", "run 2 clean Вера 05:00"}));
  EXPECT_EQ(Read(id + QStringLiteral("RR.bfd")), "new");
  // The session never writes this file, so its absence proves a deletion; RR.bfd could have been
  // merely overwritten.
  EXPECT_FALSE(QFileInfo::exists(id + QStringLiteral("badrr.dat")));
  EXPECT_EQ(examination().Status, QStringLiteral("1"));
  EXPECT_EQ(examination().DataType, 1);
}

// A training course stopped with sessions left stays interrupted; started again, it goes on
// with its next session when the operator agrees (nothing deleted), or starts over.
TEST_F(ExaminationWorkflowTest, AStoppedCourseStaysInterruptedAndContinues) {
  const auto added = db_->AddSeance(who_.ID, QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
  ASSERT_TRUE(added);
  const QString id = added->ID;
  auto examination = [&] { return *db_->FindSeance(id); };
  end_ = TSessionEnd::Interrupted;
  // The session writes RR.bfd, the recording of session 1, before it reports the interruption.
  EXPECT_TRUE(workflow_->Run(id, skTraining, who_));
  EXPECT_EQ(SeanceStateOf(examination()), TSeanceState::Interrupted);
  EXPECT_NE(examination().Status, QStringLiteral("1"));

  // Sessions 1 and 2 on disk: the course goes on with session 3 (and is stopped again).
  Write(id + QStringLiteral("2_RR.bfd"), "second");
  log_.clear();
  continue_ = true;
  EXPECT_TRUE(workflow_->StartAgain(examination(), who_));
  // "confirm" is missing because nothing is removed, and "old" shows that session 1 was still
  // there. Two sessions are done, so the run begins from 3.
  EXPECT_EQ(log_, (QStringList{"continue after 2", "save review", "parameters", "close review",
                               "run 2 old Вера 05:00 from 3"}));
  EXPECT_EQ(Read(id + QStringLiteral("2_RR.bfd")), "second");
  EXPECT_EQ(SeanceStateOf(examination()), TSeanceState::Interrupted);

  // No to continuing: the course starts over, the earlier sessions going after a yes.
  log_.clear();
  continue_ = false;
  // The course is offered after session 2 again, not 3, because the fake session writes only
  // RR.bfd and so left no file for a third.
  end_ = TSessionEnd::Complete;
  EXPECT_TRUE(workflow_->StartAgain(examination(), who_));
  EXPECT_EQ(log_, (QStringList{"continue after 2", "save review", "confirm", "parameters",
                               "close review", "run 2 clean Вера 05:00"}));
  EXPECT_FALSE(QFileInfo::exists(id + QStringLiteral("2_RR.bfd")));
  EXPECT_EQ(examination().Status, QStringLiteral("1"));
}

TEST_F(ExaminationWorkflowTest, AnInterruptedExaminationIsTakenAsItIs) {
  const auto added = db_->AddSeance(who_.ID, QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
  ASSERT_TRUE(added);
  EXPECT_FALSE(workflow_->MarkCompleted(*db_->FindSeance(added->ID)));  // new: nothing to take
  Write(added->ID + QStringLiteral("RR.bfd"), "old");
  // Type 2 is noted here and must come out unchanged as DataType below.
  ASSERT_TRUE(db_->MarkStarted(added->ID, 2).Written);
  EXPECT_TRUE(workflow_->MarkCompleted(*db_->FindSeance(added->ID)));
  const auto stored = db_->FindSeance(added->ID);
  EXPECT_EQ(stored->Status, QStringLiteral("1"));
  EXPECT_EQ(stored->DataType, 2);
  EXPECT_EQ(Read(added->ID + QStringLiteral("RR.bfd")), "old");
  // Taking the examination as it is asks nothing, runs nothing and leaves the review alone.
  EXPECT_TRUE(log_.isEmpty()) << log_.join(u'|').toStdString();

  // Without a note of the kind the operator is asked; a cancel starts nothing.
  const auto unknown = db_->AddSeance(who_.ID, QDateTime(QDate(2026, 3, 1), QTime(11, 0)));
  ASSERT_TRUE(unknown);
  // There are data but no MarkStarted, so no kind is on record; with kind_ at 0 the question is
  // cancelled.
  Write(unknown->ID + QStringLiteral("RR.bfd"), "old");
  kind_ = 0;
  EXPECT_FALSE(workflow_->StartAgain(*db_->FindSeance(unknown->ID), who_));
  EXPECT_EQ(log_, QStringList{QStringLiteral("kind")});

  // A vanished examination is told, not run.
  log_.clear();
  EXPECT_FALSE(workflow_->Run(unknown->ID + QStringLiteral("gone/"), skMonitoring, who_));
  // Must be fatal: the next line reads log_[0], which an empty list does not have.
  ASSERT_EQ(log_.size(), 1);
  EXPECT_TRUE(log_[0].startsWith(QStringLiteral("missing "))) << log_[0].toStdString();
}

}  // namespace
