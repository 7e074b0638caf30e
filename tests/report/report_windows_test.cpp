// The statistics tab and the dynamics window, offscreen with the shipped templates: what
// they show, the notice for an unusable template, and saving (RTF, PDF, failures).
// With VELMORA_SCREENSHOT_DIR set, both windows are saved as pictures there.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QtTest>

#include "acquisition/record_file.h"
#include "analysis/result_list.h"
#include "platform/richtext/rich_text_editor.h"
#include "review/dynamics_window.h"
#include "review/review_document.h"
#include "review/statistics_tab.h"
#include "storage/lang.h"

namespace velmora {
namespace {

// Counts the fragments that carry an image format, in all blocks of the document.
int PictureCount(const QTextDocument& document) {
  int count = 0;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it)
      count += it.fragment().charFormat().isImageFormat() ? 1 : 0;
  }
  return count;
}

void WriteSession(const QString& prefix, int beats, double swing) {
  const int file = CreateRecordFile(prefix, QStringLiteral("RR"), QStringLiteral("Test"));
  double t = 0;
  for (int i = 0; i < beats; ++i) {
    // Two swings with periods of 7 and 13 beats are added, so the pattern repeats only after 91
    // beats. With a swing of 25 the intervals lie between 635 and 965 ms, the first being 800 - 75
    // - 90 = 635.
    const double rr = 800 + swing * ((i % 7) - 3) + 15 * ((i % 13) - 6);
    WriteRecord(file, static_cast<float>(t / 1000), static_cast<float>(rr));
    t += rr;
  }
  CloseRecordFile(file);
}

void Screenshot(QWidget& widget, const QString& name) {
  // Without the variable this does nothing, so an ordinary run writes no pictures.
  const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
  if (dir.isEmpty())
    return;
  QDir().mkpath(dir);
  widget.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

const TReportCard kCard{QStringLiteral("Иванов Иван"), "35", "170", "70", 170, 70};

}  // namespace

// The private slots run in the order in which they are declared, initTestCase first. They share
// the language it loads and the two recordings it writes, so a test that changes either has to put
// it back.
class ReportWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // LoadLanguage returns an empty text when it succeeds. If this check fails, none of the tests
    // is run.
    QVERIFY(LoadLanguage(QStringLiteral(VELMORA_PROGRAM_DIR)).isEmpty());
    QVERIFY(dir_.isValid());
    folder_ = dir_.path() + QStringLiteral("/exam/");
    QDir().mkpath(folder_);
    // One recording without a stage and one for stage 2. The statistics tab reads the first; the
    // dynamics window counts both as sessions.
    WriteSession(folder_, 300, 25);
    WriteSession(folder_ + QStringLiteral("2_"), 300, 45);
  }

  void statisticsTabShowsTheFilledReadOnlyReport() {
    TStatisticsTab tab;
    tab.resize(1000, 800);
    ReviewDocument document;
    document.Load(folder_, false);
    tab.ShowReport(document, kCard);
    const QTextDocument& report = *tab.Editor()->document();
    QVERIFY(tab.Editor()->isReadOnly());
    QVERIFY(tab.Notice().isEmpty());
    QVERIFY(report.toPlainText().contains(QStringLiteral("Иванов Иван")));
    QVERIFY(report.toPlainText().contains(document.ResultText("Mean")));
    // The standard indices of the same beats, in the user's number format.
    const TStandardIndices standard = CalcStandardIndices(document.Beats());
    QVERIFY(standard.SD1 && standard.SampleEntropy);
    // Formatted with the default QLocale, as the tab should do, so the check holds whatever the
    // number format of the machine.
    QVERIFY(report.toPlainText().contains(QLocale().toString(*standard.SD1, 'f', 1)));
    QVERIFY(report.toPlainText().contains(QLocale().toString(*standard.SampleEntropy, 'f', 2)));
    QVERIFY(!report.toPlainText().contains(u'$'));
    QCOMPARE(PictureCount(report), 2);
    // The names are looked up as text, so the compiler does not notice a renamed button; this loop
    // does.
    for (const char* name : {"rvECGConclusion", "tbStatSave", "tbStatSavePdf", "tbStatCopy",
                             "tbStatPaste", "tbStatPrint"}) {
      QVERIFY2(tab.findChild<QObject*>(QString::fromLatin1(name)) != nullptr, name);
    }
    tab.show();
    Screenshot(tab, QStringLiteral("statistics_tab"));

    // No recording: empty and read-only.
    tab.Clear();
    QVERIFY(tab.Editor()->document()->isEmpty());
    QVERIFY(tab.Editor()->isReadOnly());
  }

  void missingTemplateLeavesANotice() {
    // Read before the reset and checked at the end, to prove that a language folder was set and
    // that the template is missing only because of the reset.
    const QString languageFolder = LanguageFolder();
    ResetLanguage();  // no language folder: no template can be found
    // Runs on every way out, also when a QVERIFY returns early. Without it the tests that follow
    // would find no templates.
    const auto restore = qScopeGuard([] { LoadLanguage(QStringLiteral(VELMORA_PROGRAM_DIR)); });
    TStatisticsTab tab;
    TReportInput input;
    input.Prefix = folder_;
    input.Result = ParseHRVResult("N=3");
    tab.ShowReport(input);
    QVERIFY(tab.Editor()->document()->isEmpty());
    QVERIFY2(tab.Notice().contains(QStringLiteral("Conclusion.Russian.rtf")),
             qPrintable(tab.Notice()));
    // The tab is not shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the label itself was hidden.
    QVERIFY(!tab.findChild<QLabel*>(QStringLiteral("lReportNotice"))->isHidden());
    QVERIFY(!languageFolder.isEmpty());
  }

  void savingRtfAndPdf() {
    TStatisticsTab tab;
    ReviewDocument document;
    document.Load(folder_, false);
    tab.ShowReport(document, kCard);
    QString chosen;
    QStringList errors;
    // The lambda holds `chosen` by reference, so assigning a new name below is what answers the
    // next file dialog.
    tab.SetFileChooser([&](QWidget*, bool) { return chosen; });
    tab.SetErrorReporter([&](QWidget*, const QString& message) { errors << message; });

    // A name without a suffix gets the one of the format; "a.rtf.txt" below already has one and is
    // used unchanged.
    chosen = dir_.filePath(QStringLiteral("report"));
    QVERIFY(tab.SaveRtf());
    QVERIFY(QFile::exists(chosen + QStringLiteral(".rtf")));
    chosen = dir_.filePath(QStringLiteral("a.rtf.txt"));
    QVERIFY(tab.SaveRtf());
    QVERIFY(QFile::exists(chosen));
    chosen = dir_.filePath(QStringLiteral("report"));
    QVERIFY(tab.SavePdf());
    QFile pdf(chosen + QStringLiteral(".pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(4) == "%PDF");

    // The folder does not exist, so both ways of saving have to return false and report exactly
    // one error each.
    chosen = dir_.filePath(QStringLiteral("missing/folder/report.pdf"));
    QVERIFY(!tab.SavePdf());
    QVERIFY(!tab.SaveRtf());
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors[0].contains(QStringLiteral("report.pdf")));
    // An empty name means that the user cancelled: nothing is saved, but no error is added either,
    // so the count stays at 2.
    chosen.clear();  // cancelled
    QVERIFY(!tab.SaveRtf());
    QCOMPARE(errors.size(), 2);
  }

  void dynamicsWindowShowsTheCourse() {
    TfmDynamics window;
    // Set before Build, which puts the card into the report.
    window.SetCardSource([] { return kCard; });
    window.Build(folder_);
    QCOMPARE(window.windowTitle(), QStringLiteral("Динамика"));
    const QString text = window.Editor()->toPlainText();
    QVERIFY(!text.contains(u'$'));
    QVERIFY(text.contains(QStringLiteral("Иванов Иван")));
    QCOMPARE(PictureCount(*window.Editor()->document()), 4);
    QCOMPARE(window.Charts()[0]->LeftPoints().size(), std::size_t{2});
    // Unlike the statistics tab, this report may be edited after it was built.
    QVERIFY(!window.Editor()->isReadOnly());

    QString chosen = dir_.filePath(QStringLiteral("course"));
    window.SetFileChooser([&](QWidget*, bool) { return chosen; });
    QVERIFY(window.SavePdf());
    QVERIFY(QFile::exists(chosen + QStringLiteral(".pdf")));
    window.resize(1200, 900);
    window.show();
    Screenshot(window, QStringLiteral("dynamics_window"));
  }

 private:
  QTemporaryDir dir_;
  QString folder_;
};

}  // namespace velmora

// The class with Q_OBJECT is defined in a source file, so its generated code has to be included
// after it, under the name of this source file.
QTEST_MAIN(velmora::ReportWindowsTest)
#include "report_windows_test.moc"
