// The review's export writes the recording as the review shows it (edited beats, the
// exclusions), read back with EDFlib and as CSV rows; its default name and its refusals.

#include <edflib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "review/export_review.h"
#include "review/review_document.h"
#include "review_test_support.h"

namespace velmora {
namespace {

// Each test gets a new fixture object, and with it a fresh folder holding one participant and one
// examination whose 40 intervals last 800 ms. SetUp writes no ECG, so the recording is beats only
// unless a test adds one before Load().
class ReviewExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may rely on the
    // files being there.
    ASSERT_TRUE(dir_.isValid());
    participant_ = dir_.path() + QStringLiteral("/Student0002_Ivanov/");
    exam_ = participant_ + QStringLiteral("Testblock0001/");
    ASSERT_TRUE(QDir().mkpath(exam_));
    // Expected back in two forms: in Latin letters in the EDF header and in Cyrillic in the
    // default file name.
    WriteText(participant_ + QStringLiteral("Info.txt"),
              "Name=\xC8\xE2\xE0\xED\xEE\xE2 \xDF\r\n");  // Иванов Я (Windows-1251)
    WriteText(exam_ + QStringLiteral("Info.txt"), "Date=05-03-2026 14:30\r\nStatus=1\r\n");
    test::WriteBeats(exam_, test::BeatTimes(std::vector<double>(40, 800), 400));
  }

  static void WriteText(const QString& file, const char* bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }

  // Uses EXPECT because ASSERT returns without a value, which a function with a result can't do.
  // Empty parts are skipped, so a final newline adds no row and the caller can compare exact
  // counts.
  static QStringList Lines(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir dir_;
  // Both folder strings end in a slash, so file names are appended directly.
  QString participant_;
  QString exam_;
};

TEST_F(ReviewExportTest, EdfCarriesTheEditedBeatsTheEcgAndTheHeader) {
  test::WriteSyntheticEcg(exam_, 34, 800);
  ReviewDocument document;
  document.Load(exam_, false);
  // Counted before the deletion, so the exported "R" annotations must come to one fewer.
  const std::size_t loaded = document.Beats().size();
  document.DeleteBeat(10);  // unsaved: the export still shows it
  document.SetExcluded(4, true);

  const QString file = dir_.path() + QStringLiteral("/out.edf");
  QString error;
  ASSERT_TRUE(ExportReview(document, TExportFormat::EdfPlus, file, &error)) << error.toStdString();
  edf_hdr_struct h{};
  // Annotations can be listed only if the open call asks EDFlib to read them; 0 means success.
  ASSERT_EQ(
      edfopen_file_readonly(QFile::encodeName(file).constData(), &h, EDFLIB_READ_ALL_ANNOTATIONS),
      0);
  EXPECT_EQ(h.filetype, EDFLIB_FILETYPE_EDFPLUS);
  // An EDF label is a fixed field of 16 characters, so "ECG" comes back with 13 spaces.
  EXPECT_STREQ(h.signalparam[0].label, "ECG             ");
  EXPECT_EQ(h.signalparam[0].smp_in_datarecord, 500);
  EXPECT_EQ(h.datarecords_in_file, 34);
  // Info.txt gives day, month, year: 05-03-2026 must arrive as 5 March, not 3 May.
  EXPECT_EQ(h.startdate_year, 2026);
  EXPECT_EQ(h.startdate_month, 3);
  EXPECT_EQ(h.starttime_hour, 14);
  EXPECT_STREQ(h.patient_name, "Ivanov Ya");
  int beats = 0;
  int excluded = 0;
  for (long long i = 0; i < h.annotations_in_file; ++i) {
    edf_annotation_struct a{};
    ASSERT_EQ(edf_get_annotation(h.handle, static_cast<int>(i), &a), 0);
    // Converting to std::string compares the text of the char array exactly, so other annotations
    // aren't counted.
    beats += std::string(a.annotation) == "R" ? 1 : 0;
    excluded += std::string(a.annotation) == "Excluded interval" ? 1 : 0;
  }
  edfclose_file(h.handle);
  EXPECT_EQ(static_cast<std::size_t>(beats), loaded - 1);
  EXPECT_EQ(excluded, 1);

  // The date is turned to year first, and the space in the name and the colon in the time are
  // replaced: 14:30 becomes 14-30.
  EXPECT_EQ(DefaultExportName(document, TExportFormat::EdfPlus),
            QStringLiteral("Иванов_Я_2026-03-05_14-30.edf"));
}

TEST_F(ReviewExportTest, BeatsOnlyCsvHasARowPerBeatAndTheIndicesBeside) {
  ReviewDocument document;
  document.Load(exam_, false);
  ASSERT_TRUE(document.IsBeatsOnly());
  const QString file = dir_.path() + QStringLiteral("/beats.csv");
  QString error;
  ASSERT_TRUE(ExportReview(document, TExportFormat::Csv, file, &error)) << error.toStdString();
  const QStringList rows = Lines(file);
  ASSERT_EQ(rows.size(), static_cast<qsizetype>(document.Beats().size()) + 1);
  EXPECT_EQ(rows.front(), QStringLiteral("time_s,rr_ms,excluded,suspicious"));
  // One CSV export leaves two files; the name of the second is derived from the chosen one.
  const QStringList indices = Lines(IndicesCsvName(file));
  // The result list, then the standard indices, of the same beats.
  EXPECT_TRUE(indices.contains(QStringLiteral("N,40")));
  // The list compares whole rows, so "NN,40" can't satisfy the check for "N,40".
  EXPECT_TRUE(indices.contains(QStringLiteral("NN,40")));
  EXPECT_GT(indices.indexOf(QStringLiteral("NN,40")), indices.indexOf(QStringLiteral("N,40")));

  // Beats only goes to EDF+ as its tachogram.
  ASSERT_TRUE(ExportReview(document, TExportFormat::EdfPlus, dir_.path() + QStringLiteral("/b.edf"),
                           &error))
      << error.toStdString();
}

TEST_F(ReviewExportTest, RefusesTheRecordingsOwnFilesAndAnEmptyReview) {
  ReviewDocument document;
  document.Load(exam_, false);
  // The bytes are kept from before the refusals, to show that the target was neither truncated nor
  // rewritten.
  const QByteArray before = [&] {
    QFile f(exam_ + QStringLiteral("RR.bfd"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  QString error;
  EXPECT_FALSE(
      ExportReview(document, TExportFormat::EdfPlus, exam_ + QStringLiteral("RR.bfd"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(
      ExportReview(document, TExportFormat::Csv, exam_ + QStringLiteral("Info.txt"), &error));
  QFile rr(exam_ + QStringLiteral("RR.bfd"));
  ASSERT_TRUE(rr.open(QIODevice::ReadOnly));
  EXPECT_EQ(rr.readAll(), before);

  // A folder that does not exist: an error, no crash.
  error.clear();
  // The earlier refusals had filled the error text, so it is cleared first; otherwise the check
  // after this call would prove nothing.
  EXPECT_FALSE(ExportReview(document, TExportFormat::Csv,
                            dir_.path() + QStringLiteral("/missing/x.csv"), &error));
  EXPECT_FALSE(error.isEmpty());

  // Never loaded, so there is nothing to export, and not even an empty file may be left behind.
  ReviewDocument empty;
  EXPECT_FALSE(
      ExportReview(empty, TExportFormat::Csv, dir_.path() + QStringLiteral("/e.csv"), &error));
  EXPECT_FALSE(QFile::exists(dir_.path() + QStringLiteral("/e.csv")));
}

TEST(ReviewExportStage, PrefixOfAStage) {
  // A prefix ending in the folder's slash counts as stage 1; digits before a final underscore give
  // the stage, so "4_" is 4.
  EXPECT_EQ(ExportStage(QStringLiteral("/db/P/Testblock0001/")), 1);
  EXPECT_EQ(ExportStage(QStringLiteral("/db/P/Training0003/4_")), 4);
}

}  // namespace
}  // namespace velmora
