// The report tool on examinations in temporary folders (one made from the reference ECG),
// its PDFs read back as text; and the dynamics of a course from sessions written here.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include "acquisition/record_file.h"
#include "analysis/hrv_indices.h"
#include "analysis/result_list.h"
#include "analysis/standard_indices.h"
#include "examination/examination_layout.h"
#include "platform/richtext/document_printer.h"
#include "platform/richtext/rtf_reader.h"
#include "review/dynamics_model.h"
#include "review/recording_files.h"
#include "review/report_builder.h"
#include "tests/report/reference_exam.h"
#include "tests/support/small_disk.h"

namespace velmora {
namespace {

// Gives the built-in texts whatever the key, so charts and conclusions built in this process are
// worded the same for every report language.
const TTextLookup kBuiltIn = [](QStringView, const QString& builtIn) { return builtIn; };

// The outcome of one run of the tool. The tests expect status 0 for success and 2 for a refusal
// with its reason in errors.
struct ToolRun {
  int status = -1;
  QString errors;
};

ToolRun Report(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(VELMORA_PROGRAM_DIR) + QStringLiteral("/velmora-report"), args);
  process.waitForFinished(120000);
  // A crash is turned into -1, so it cannot be taken for the tool's own exit code 2.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// Reads the count from the line "Pages: 2" of pdfinfo: at + 6 skips the word and its colon,
// section() cuts at the line end, and trimmed() drops the padding. Without such a line the result
// is -1, which matches no expected count.
int PdfPages(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {pdf});
  process.waitForFinished(60000);
  const QString info = QString::fromUtf8(process.readAllStandardOutput());
  const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
  return at < 0 ? -1 : info.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
}

QString PdfText(const QString& pdf) {
  QProcess process;
  // The last "-" sends the text to standard output instead of a file, and -layout keeps the cells
  // of a table row on one line.
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

class ReferenceExamination : public testing::Test {
 protected:
  // Makes the examination, then computes its indices in this process from the recording the tool
  // will read. The tests therefore check that the tool prints what the analysis gives, not that
  // the analysis is right. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    QString error;
    ASSERT_TRUE(
        test::MakeReferenceExam(dir_.path() + QStringLiteral("/db"), 1, 305, &exam_, &error))
        << error.toStdString();
    const TRecordingData recording = LoadRecording(exam_.ExamFolder);
    CalcHRVIndices(recording.Beats, result_);
    standard_ = CalcStandardIndices(recording.Beats);
  }
  // A key missing from the list gives the word "missing", which the report should not contain, so
  // the check fails with a readable message instead of an exception.
  QString Value(const char* key) const {
    return QString::fromStdString(ResultValue(result_, key).value_or("missing"));
  }

  QTemporaryDir dir_;
  test::ReferenceExam exam_;
  std::string result_;
  TStandardIndices standard_;
};

TEST_F(ReferenceExamination, PdfHoldsTheCardTheIndicesAndTheConclusion) {
  const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
  const ToolRun run = Report({exam_.ExamFolder, QStringLiteral("--pdf"), pdf});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  const QString text = PdfText(pdf);
  EXPECT_EQ(PdfPages(pdf), 2);  // the standard table did not push the spectrum onto a third page
  EXPECT_TRUE(text.contains(u"Петров Сергей")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"23,9 (Норма)"));  // 74 kg, 176 cm, Russian decimal comma
  EXPECT_TRUE(text.contains(u"5 мин. 04 сек. (304 сек.)"));
  // These come straight from the result list and keep its decimal point, while the standard
  // indices further down are expected with a comma in the same report.
  for (const char* key : {"N", "Mean", "StdDev", "RMSSD", "AModa", "IN", "TP", "%HFnu"})
    EXPECT_TRUE(text.contains(Value(key))) << key << " " << Value(key).toStdString();
  // The stress index selects its conclusion fragment, so the expected text is derived from the
  // computed index and not written down here.
  const float in = std::stof(*ResultValue(result_, "IN"));
  const QString fragment = BuiltInConclusionText(QString::fromLatin1(StressIndexFragmentId(in)));
  // The PDF breaks the conclusion into lines; simplified() turns line ends and runs of blanks into
  // single blanks. The first 30 characters are enough to recognise the fragment.
  EXPECT_TRUE(text.simplified().contains(fragment.left(30))) << fragment.toStdString();
  EXPECT_FALSE(text.contains(u'$'));
  // The table of standard indices of the same beats, with the Russian decimal comma.
  const auto comma = [](const std::optional<double>& value, int decimals) {
    // An index that was not computed becomes "missing", so the search in the text fails instead of
    // an empty optional being read.
    return value ? QString::number(*value, 'f', decimals).replace(u'.', u',')
                 : QStringLiteral("missing");
  };
  for (const QString& shown :
       {comma(standard_.SDNN, 1), comma(standard_.RMSSD, 1), comma(standard_.PNN50, 1),
        comma(standard_.Welch.LFHF, 2), comma(standard_.Welch.LFnu, 1), comma(standard_.SD1, 1),
        comma(standard_.SD2, 1), comma(standard_.SampleEntropy, 2), comma(standard_.DFAAlpha1, 2)})
    EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
}

TEST_F(ReferenceExamination, EnglishRtfWithTheCardGivenOnTheCommandLine) {
  const QString rtf = dir_.filePath(QStringLiteral("report.rtf"));
  // Options stand before and after the folder, and the card fields are given as "name" and
  // "Height", so neither their place nor this difference in capitals may matter. The weight is not
  // given and still comes from the examination, which shows that single fields are overridden.
  const ToolRun run = Report({QStringLiteral("--language"), QStringLiteral("English"),
                              QStringLiteral("--participant"), QStringLiteral("name=J. Smith"),
                              QStringLiteral("--participant"), QStringLiteral("Height=200"),
                              exam_.ExamFolder, QStringLiteral("--rtf"), rtf});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  QTextDocument document;
  // The saved file is read back through the RTF reader, so the text compared is what a reader sees
  // and not the escaped source.
  ASSERT_TRUE(richtext::LoadRtfFile(rtf, &document));
  const QString text = document.toPlainText();
  EXPECT_TRUE(text.contains(u"HEART RATE VARIABILITY REPORT"));
  EXPECT_TRUE(text.contains(u"J. Smith"));
  EXPECT_TRUE(text.contains(u"18.5 (Normal weight)")) << text.toStdString();  // 74 kg, 200 cm
  EXPECT_TRUE(text.contains(Value("Mean")));
  EXPECT_FALSE(text.contains(u'$'));
}

TEST_F(ReferenceExamination, BatchStageAndFailures) {
  // A folder of examinations: one report each, named after the path.
  const QString out = dir_.filePath(QStringLiteral("out"));
  // For a folder of examinations the argument of --pdf is a folder too. It does not exist yet, so
  // the tool has to create it. The file name joins the parts of the path: "1 Reference/1" becomes
  // "1 Reference_1.pdf".
  ToolRun run = Report({dir_.path() + QStringLiteral("/db"), QStringLiteral("--pdf"), out});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  EXPECT_TRUE(QFile::exists(out + QStringLiteral("/1 Reference_1.pdf")));

  // A stage that was not recorded.
  run = Report({QStringLiteral("--stage"), QStringLiteral("3"), exam_.ExamFolder,
                QStringLiteral("--pdf"), dir_.filePath(QStringLiteral("s.pdf"))});
  EXPECT_EQ(run.status, 2);
  // The message has to name the recording that was looked for, here the one with the prefix of
  // stage 3.
  EXPECT_TRUE(run.errors.contains(QStringLiteral("3_RR.bfd"))) << run.errors.toStdString();

  // No template for the language: nothing written, one line saying why.
  run = Report({QStringLiteral("--language"), QStringLiteral("Klingon"), exam_.ExamFolder,
                QStringLiteral("--pdf"), dir_.filePath(QStringLiteral("k.pdf"))});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("Conclusion.Klingon.rtf")));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("k.pdf"))));

  // An existing file is replaced whole; a folder that does not exist fails plainly.
  const QString pdf = dir_.filePath(QStringLiteral("old.pdf"));
  QFile old(pdf);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older report");
  // Closed before the tool runs, so the old bytes are really in the file that is to be replaced.
  old.close();
  ASSERT_EQ(Report({exam_.ExamFolder, QStringLiteral("--pdf"), pdf}).status, 0);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // The file has to begin with the PDF signature, so the new report was neither refused nor
  // appended to the old text.
  EXPECT_TRUE(old.readAll().startsWith("%PDF"));
  run = Report({exam_.ExamFolder, QStringLiteral("--pdf"),
                dir_.filePath(QStringLiteral("no/such/folder/r.pdf"))});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("r.pdf"))) << run.errors.toStdString();
  // After the successes and failures above, no file named ".report-*" may stay behind.
  // QDir::Hidden is needed because names that begin with a dot are not listed without it.
  EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral(".report-*")}, QDir::Files | QDir::Hidden),
            QStringList());
}

TEST_F(ReferenceExamination, AFullDiskFailsWithTheReasonAndKeepsTheEarlierReport) {
  test::TSmallDisk disk(2048);
  // Mounting needs rights that not every machine gives, so the test is skipped there and does not
  // fail.
  if (!disk.Mounted())
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  const QString folder = QString::fromStdString(disk.Path().string());
  for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("rtf")}) {
    SCOPED_TRACE(format.toStdString());
    const QString out = folder + QStringLiteral("/report.") + format;
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older report");
    old.close();
    // Filled only after the older report was written, since that one still needs room. From here
    // on the tool finds the disk full.
    disk.Fill(8192);
    const ToolRun full = Report({exam_.ExamFolder, QStringLiteral("--") + format, out});
    EXPECT_EQ(full.status, 2) << full.errors.toStdString();
    // The system's own reason has to reach the user, not just a general message that saving
    // failed.
    EXPECT_TRUE(full.errors.contains(QStringLiteral("No space left on device")))
        << full.errors.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an older report");
    old.close();
    // The whole folder is compared, hidden files included, so a partial file under any name is
    // noticed. Sorting makes the order of the listing irrelevant.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("filler"), QStringLiteral("report.") + format}))
        << "no partial file left beside the report: " << names.join(u' ').toStdString();

    // With room again the report is whole.
    QFile::remove(folder + QStringLiteral("/filler"));
    const ToolRun roomy = Report({exam_.ExamFolder, QStringLiteral("--") + format, out});
    ASSERT_EQ(roomy.status, 0) << roomy.errors.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray bytes = old.readAll();
    old.close();
    if (format == u"pdf") {
      EXPECT_TRUE(richtext::IsCompletePdf(bytes));
      EXPECT_EQ(PdfPages(out), 2);
    } else {
      // The closing brace is the last thing in an RTF file, so a report that was cut short fails
      // the second condition.
      EXPECT_TRUE(bytes.startsWith("{\\rtf1") && bytes.endsWith("}\r\n"));
    }
    // The next round expects only the filler and its own report in the folder, so this one has to
    // go.
    QFile::remove(out);
  }
}

// Sessions written here: `beats` beats 800 ms apart with a gentle swing.
void WriteSession(const QString& prefix, int beats, double swing) {
  const int file = CreateRecordFile(prefix, QStringLiteral("RR"), QStringLiteral("Test"));
  double t = 0;
  for (int i = 0; i < beats; ++i) {
    // The swing runs through seven steps from -3 to 3 times `swing`: with 20 the intervals go from
    // 740 to 860 ms. Each record holds the time in seconds and the interval in milliseconds, and t
    // grows only afterwards, so the first record is at 0 s and the second at 0.74 s.
    const double rr = 800 + swing * ((i % 7) - 3);
    WriteRecord(file, static_cast<float>(t / 1000), static_cast<float>(rr));
    t += rr;
  }
  CloseRecordFile(file);
}

TEST(Dynamics, PointsOnlyForSessionsWithUsableIntervals) {
  QTemporaryDir dir;
  const QString folder = dir.path() + u'/';
  WriteSession(StagePrefix(folder, 1), 200, 20);
  WriteSession(StagePrefix(folder, 2), 200, 40);
  // The short session lies between usable ones, so the test can tell a skipped number from a
  // renumbered one.
  WriteSession(StagePrefix(folder, 3), 3, 20);  // two intervals: too few to analyse
  WriteSession(StagePrefix(folder, 4), 200, 60);
  const auto sessions = AnalyseCourse(folder);
  ASSERT_EQ(sessions.size(), 4u);  // session 3 has beats, so it is analysed ...
  // The session stays in the list without a mean, which keeps its position: sessions[2] is still
  // session 3.
  EXPECT_FALSE(sessions[2].Mean.has_value());

  TTrendCharts charts = MakeTrendCharts(kBuiltIn);
  FillTrendCharts(sessions, charts);
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n + 1);
    for (const auto& points : {charts[n]->LeftPoints(), charts[n]->RightPoints()}) {
      ASSERT_EQ(points.size(), 3u);  // ... but gives no point in any chart
      // x is the session number, not the position among the points, so the axis keeps a gap at 3:
      // the points lie at 1, 2 and 4.
      EXPECT_EQ(points[0].x(), 1);
      EXPECT_EQ(points[1].x(), 2);
      EXPECT_EQ(points[2].x(), 4);
    }
  }
  EXPECT_EQ(charts[0]->Title(), u"Динамика, RR & Pulse");
  const auto rr = charts[0]->LeftPoints();
  const auto pulse = charts[0]->RightPoints();
  // Both curves describe the same beats: the pulse is 60000 ms divided by the mean interval, so
  // 800 ms would give 75 beats a minute.
  EXPECT_NEAR(pulse[0].y(), 60000 / rr[0].y(), 1e-9);
  EXPECT_FALSE(charts[0]->Render().isNull());
}

TEST(Dynamics, ShippedCourseTemplatesAreFilled) {
  QTemporaryDir dir;
  const QString folder = dir.path() + u'/';
  WriteSession(StagePrefix(folder, 1), 200, 20);
  WriteSession(StagePrefix(folder, 2), 200, 40);
  const QString languages = QStringLiteral(VELMORA_PROGRAM_DIR) + QStringLiteral("/Language/");
  for (const char* language : {"Russian", "English"}) {
    SCOPED_TRACE(language);
    TTrendCharts charts = MakeTrendCharts(kBuiltIn);
    QTextDocument document;
    QString notice;
    // Analyses the course, fills the charts passed in and places them in the document, so the
    // charts can be looked at afterwards as well.
    ASSERT_EQ(BuildDynamicsReport(&document, folder, {u"Иванов"_qs, "35", "170", "70", 170, 70},
                                  charts, languages, language, QLocale::c(), kBuiltIn, &notice),
              TTemplateStatus::Loaded);
    const QString text = document.toPlainText();
    EXPECT_FALSE(text.contains(u'$')) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Иванов"));
    // Each inline picture stands in the plain text as the object replacement character U+FFFC, so
    // counting it counts the pictures.
    EXPECT_EQ(text.count(QChar(0xfffc)), 4);  // the four chart pictures
    EXPECT_EQ(charts[0]->LeftPoints().size(), 2u);
    // The conclusion of these sessions' trends, and the fixed text labelled as general.
    const QString conclusion = CourseConclusionText(CourseChanges(AnalyseCourse(folder)), kBuiltIn);
    EXPECT_TRUE(conclusion.startsWith(u"С сессии 1 по сессию 2 ")) << conclusion.toStdString();
    EXPECT_TRUE(text.contains(conclusion)) << text.toStdString();
    // The label belongs to the template's language, unlike the conclusion above. Comparing with a
    // string_view compares the characters and not the two pointers.
    EXPECT_TRUE(text.contains(language == std::string_view("Russian")
                                  ? u"Общая интерпретация: "_qs
                                  : u"General interpretation: "_qs));
  }
  // Without a template nothing is analysed.
  TTrendCharts charts = MakeTrendCharts(kBuiltIn);
  QTextDocument document;
  QString notice;
  EXPECT_EQ(BuildDynamicsReport(&document, folder, {}, charts, languages, "Klingon", QLocale::c(),
                                kBuiltIn, &notice),
            TTemplateStatus::Missing);
  // The charts are new and must still be empty, which shows that the template is checked before
  // any session is analysed.
  EXPECT_TRUE(charts[0]->LeftPoints().empty());
  EXPECT_FALSE(notice.isEmpty());
}

}  // namespace
}  // namespace velmora
