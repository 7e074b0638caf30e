// Importing RR intervals: what the dialog decides (TRRImportPreview) on small files, and
// the main window's "Import RR intervals" command on a program folder in a temporary
// directory, from the file to the examination selected in the list.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabWidget>

#include <sys/stat.h>

#include "app/data_tree.h"
#include "app/import_rr_dialog.h"
#include "app/main_window.h"
#include "app/patient_database.h"
#include "app/rr_import_preview.h"
#include "app/startup.h"
#include "app_test_support.h"
#include "platform/text_codec.h"
#include "storage/info_file.h"
#include "storage/lang.h"

using namespace velmora;
using namespace velmora::testing;

class ImportRRTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> root_;
  QString program_;
  std::unique_ptr<TfmMain> w_;

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = root_->path() + u'/' + name;
    WriteBytes(path, bytes);
    return path;
  }
  // The examination folders of the focused participant, as they lie on disk.
  QStringList ExaminationFolders() {
    const QDir participant(w_->PatientTV()->FocusedPatient()->ID);
    return participant.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }

 private slots:
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    program_ = MakeProgramFolder(*root_, "Russian", "EmulationDevice=1\r\nDeviceType=ecg\r\n");
    QCOMPARE(InitialiseUnits(program_ + QStringLiteral("Velmora")), QString());
  }
  void cleanup() {
    if (w_) {
      w_->close();
      w_.reset();
    }
    ResetLanguage();
  }

  void previewReadsListsAndTables_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<int>("errorLine");
    QTest::newRow("list in ms") << QByteArray("800\n810\n790\n") << true << 3 << 800.0 << 2.4
                                << QStringList() << 0;
    QTest::newRow("list in s, comment, CR LF, decimal comma")
        << QByteArray("# exported\r\n0.8\r\n0,9\r\n") << true << 2 << 850.0 << 1.7 << QStringList()
        << 0;
    QTest::newRow("table with a time column")
        << QByteArray("\xEF\xBB\xBFtime,\"RR (ms)\"\n0.8,800\n1.6,800\n2.5,900\n") << true << 3
        << (2500.0 / 3) << 2.5 << QStringList{"time", "RR (ms)"} << 0;
    QTest::newRow("word in a list")
        << QByteArray("800\n810\n\nabc\n") << false << 0 << 0.0 << 0.0 << QStringList() << 4;
    QTest::newRow("table without an interval column")
        << QByteArray("a;b\n1;2\n") << false << 0 << 0.0 << 0.0 << QStringList{"a", "b"} << 1;
    QTest::newRow("empty") << QByteArray("# nothing\n") << false << 0 << 0.0 << 0.0 << QStringList()
                           << 0;
  }
  void previewReadsListsAndTables() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    TRRImportPreview preview;
    QString error;
    QVERIFY(preview.Load(WriteFile(QStringLiteral("rr.txt"), bytes), error));
    QCOMPARE(preview.Valid(), valid);
    QTEST(preview.Header(), "header");
    const TRRImportSummary summary = preview.Summary();
    QTEST(summary.Count, "count");
    QFETCH(double, mean);
    QFETCH(double, duration);
    QVERIFY(std::abs(summary.MeanMs - mean) < 1e-6);
    QVERIFY(std::abs(summary.DurationS - duration) < 1e-9);
    if (!valid) {
      QTEST(static_cast<int>(preview.Error().Line), "errorLine");
      QVERIFY(!preview.Error().Message.empty());
    }
  }

  void overridesParseTheFileAgain() {
    TRRImportPreview preview;
    QString error;
    QVERIFY(!preview.Load(root_->path() + QStringLiteral("/missing.txt"), error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!preview.HasFile());

    QVERIFY(preview.Load(
        WriteFile(QStringLiteral("two.csv"), "Время;RR;NN\n0,8;800;700\n1,6;810;710\n"), error));
    QCOMPARE(preview.Summary().MeanMs, 805.0);
    QCOMPARE(preview.Result().TimeColumn, std::string("Время"));
    preview.SetColumn(QStringLiteral("NN"));
    QCOMPARE(preview.Summary().MeanMs, 705.0);
    // Read in seconds, 700 s is no interval: the first data line is named.
    preview.SetUnit(TRRUnit::Seconds);
    QVERIFY(!preview.Valid());
    QCOMPARE(preview.Error().Line, 2L);
    QCOMPARE(preview.Summary().Count, 0);
    preview.SetUnit(TRRUnit::Auto);
    QVERIFY(preview.Valid());
    preview.SetColumn(QStringLiteral("IBI"));
    QCOMPARE(preview.Error().Line, 1L);
    // A new file starts from the found column again, the chosen unit stays.
    QVERIFY(preview.Load(WriteFile(QStringLiteral("one.csv"), "RR\n0.9\n1.1\n"), error));
    preview.SetUnit(TRRUnit::Seconds);
    QVERIFY(preview.Valid());
    QCOMPARE(preview.Summary().MeanMs, 1000.0);
    QCOMPARE(preview.FirstLines(2), (QStringList{"RR", "0.9"}));
  }

  // Only a regular file of bounded size is read, as the command-line importer does: a
  // device would be read until memory runs out, a FIFO without a writer would block.
  void previewReadsOnlyRegularFilesOfBoundedSize() {
    const QString zero = root_->path() + QStringLiteral("/zero.txt");
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = root_->path() + QStringLiteral("/fifo.txt");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = root_->path() + QStringLiteral("/huge.txt");
    {
      QFile f(huge);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(TRRImportPreview::kMaxFileBytes + 1));
    }
    const struct {
      QString path;
      QString says;
    } cases[] = {
        {zero, QStringLiteral("не обычный файл")},
        {fifo, QStringLiteral("не обычный файл")},
        {root_->path(), QStringLiteral("папка")},
        {huge, QStringLiteral("256 МиБ")},
    };
    for (const auto& c : cases) {
      TRRImportPreview preview;
      QString error;
      QVERIFY2(!preview.Load(c.path, error), qPrintable(c.path));
      QVERIFY2(error.contains(c.says), qPrintable(c.path + u' ' + error));
      QVERIFY(!preview.HasFile());
    }
  }

  // Spreadsheets save "Unicode text" as UTF-16: read like the same table in UTF-8, with
  // the byte-order mark and, where the zero bytes show it safely, without one.
  void previewReadsUtf16Tables() {
    const QString table = QStringLiteral("Время\tRR (ms)\r\n0,8\t800\r\n1,6\t810\r\n");
    const QString ascii = QStringLiteral("time\tRR\r\n0.8\t800\r\n1.6\t810\r\n");
    const auto utf16 = [](const QString& text, QStringConverter::Encoding encoding, bool mark) {
      QStringEncoder encoder(
          encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
      return QByteArray(encoder(text));
    };
    const struct {
      const char* name;
      QByteArray bytes;
      QStringList header;
    } cases[] = {
        {"LE with mark", utf16(table, QStringConverter::Utf16LE, true), {"Время", "RR (ms)"}},
        {"BE with mark", utf16(table, QStringConverter::Utf16BE, true), {"Время", "RR (ms)"}},
        {"LE without mark", utf16(ascii, QStringConverter::Utf16LE, false), {"time", "RR"}},
        {"BE without mark", utf16(ascii, QStringConverter::Utf16BE, false), {"time", "RR"}},
    };
    for (const auto& c : cases) {
      TRRImportPreview preview;
      QString error;
      QVERIFY2(preview.Load(WriteFile(QStringLiteral("u16.txt"), c.bytes), error), c.name);
      QVERIFY2(preview.Valid(), qPrintable(QString::fromLatin1(c.name) + u' ' +
                                           QString::fromStdString(preview.Error().Message)));
      QCOMPARE(preview.Header(), c.header);
      QCOMPARE(preview.Summary().Count, 2);
      QCOMPARE(preview.Summary().MeanMs, 805.0);
      QCOMPARE(preview.FirstLines(1), QStringList{c.header.join(u'\t')});
    }
    // Text in a single-byte code page or UTF-8 holds no zero bytes: it stays as it is.
    QCOMPARE(Utf8OfTextFile("RR\n800\n"), QByteArray("RR\n800\n"));
    QCOMPARE(Utf8OfTextFile("\xEF\xBB\xBFRR\n"), QByteArray("\xEF\xBB\xBFRR\n"));
  }

  // A long file is read and parsed while the dialog answers: a progress window with
  // Cancel, and a cancelled read leaves the dialog as it was.
  void aLongFileLoadsWhileTheDialogAnswers() {
    QByteArray bytes;
    bytes.reserve(2'000'000 * 4);
    for (int i = 0; i < 2'000'000; ++i) {
      bytes += i % 2 == 0 ? "800\n" : "820\n";
    }
    const QString file = WriteFile(QStringLiteral("long.txt"), bytes);
    TfmImportRR dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto progress = std::make_shared<bool>(false);
    QTimer::singleShot(0, &dialog, [&dialog, progress] {
      // Runs while OpenFile is still at work: the dialog's events are handled meanwhile.
      auto* window = dialog.findChild<QProgressDialog*>();
      *progress = window != nullptr && !dialog.btnBrowse->isEnabled();
      if (window != nullptr) {
        window->findChild<QPushButton*>()->click();  // Cancel
      }
    });
    dialog.OpenFile(file);
    QVERIFY(*progress);
    QVERIFY(!dialog.Preview().HasFile());
    QVERIFY(dialog.btnBrowse->isEnabled());

    dialog.OpenFile(file);
    QCOMPARE(dialog.Preview().Summary().Count, 2'000'000);
    QCOMPARE(dialog.lblCount->text(), QLocale().toString(2'000'000));
    QVERIFY(dialog.btnOK->isEnabled());
    // An override parses again in the same way; the chosen unit is kept.
    dialog.cbUnit->setCurrentIndex(dialog.cbUnit->findData(static_cast<int>(TRRUnit::Seconds)));
    QCOMPARE(dialog.Preview().Unit(), TRRUnit::Seconds);
    QVERIFY(!dialog.Preview().Valid());  // 800 s is no interval
  }

  // Each message the parser writes reaches the operator in the program's language.
  void everyParserMessageIsTranslated() {
    const QByteArray files[] = {
        "800\nabc\n",               // not a number
        "time,RR\nx,800\n",         // time not a number
        "a;b\n1;2\n",               // no interval column
        "RR;time\n800\n",           // too few fields
        "time,RR\n-1,800\n",        // beat time out of range
        "time,RR\n2,800\n1,800\n",  // beat times not rising
        "# only a note\n",          // nothing
        "0.8\n0.9\n70000\n0.8\n",   // read in seconds, out of range
        "800\n70000\n810\n",        // out of range
    };
    QStringList untranslated;
    for (const QByteArray& bytes : files) {
      TRRImport result;
      TRRImportError error;
      QVERIFY(!ParseRRImport(std::string_view(bytes.constData(), bytes.size()), {}, result, error));
      const QString shown = LocalizedImportMessage(error.Message);
      const bool russian = std::any_of(shown.begin(), shown.end(), [](QChar c) {
        return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
      });
      if (!russian) {
        untranslated << shown;
      }
    }
    TRRImportOptions named;
    named.Column = "IBI";
    TRRImport result;
    TRRImportError error;
    QVERIFY(!ParseRRImport("RR\n800\n", named, result, error));
    QCOMPARE(LocalizedImportMessage(error.Message),
             QStringLiteral("нет столбца «IBI» (столбцы: \"RR\")"));
    QCOMPARE(untranslated.join(u'\n'), QString());
  }

  void anImportedFileBecomesTheSelectedExamination() {
    w_ = std::make_unique<TfmMain>();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    QVERIFY(!w_->Actions().ImportRR->isEnabled());  // no participant yet
    w_->AddPatient();
    QVERIFY(w_->Actions().ImportRR->isEnabled());
    // A name typed just before: the participant's folder moves before the import.
    w_->findChild<QLineEdit*>(QStringLiteral("ENickName"))->setText(QStringLiteral("Орлова"));

    QByteArray bytes = "RR (ms)\n";
    for (int i = 0; i < 300; ++i) {
      bytes += QByteArray::number(800 + (i % 10) * 10) + '\n';
    }
    const QString file = WriteFile(QStringLiteral("holter.csv"), bytes);
    auto shown = std::make_shared<QStringList>();
    auto came = OnNextModal([file, shown](QWidget* modal) {
      auto* dialog = qobject_cast<TfmImportRR*>(modal);
      if (dialog == nullptr) {
        modal->close();
        return;
      }
      *shown << QString::number(dialog->btnOK->isEnabled());  // nothing chosen yet
      dialog->OpenFile(file);
      *shown << dialog->lblCount->text() << dialog->lblDuration->text() << dialog->lblMean->text()
             << dialog->lblFound->text() << dialog->lblError->text()
             << QString::number(dialog->memLines->toPlainText().contains(u"  1  RR (ms)"))
             << QString::number(dialog->btnOK->isEnabled());
      dialog->btnOK->click();
    });
    w_->Actions().ImportRR->trigger();
    QVERIFY(*came);
    QCOMPARE(*shown, (QStringList{"0", "300", "04:14", "845 мс (800 … 890)",
                                  "Таблица, столбец «RR (ms)», мс", "", "1", "1"}));

    // The new examination is in the list, selected, completed and shows its results.
    QVERIFY(!w_->IsPatientListShown());
    QCOMPARE(w_->CourseTV()->Model().rowCount(), 1);
    const TSeanceData* seance = w_->CourseTV()->FocusedSeance();
    QVERIFY(seance != nullptr);
    QCOMPARE(seance->Status, QStringLiteral("1"));
    QVERIFY(seance->ID.contains(QStringLiteral("_Орлова/")));
    QVERIFY(QFileInfo::exists(seance->ID + QStringLiteral("RR.bfd")));
    QCOMPARE(ReadInfoFile(seance->ID + QStringLiteral("Info.txt"))
                 .Lines.filter(QStringLiteral("Imported="))
                 .value(0),
             QStringLiteral("Imported=holter.csv"));
    QVERIFY(w_->Pages()->isTabVisible(2));

    // A second import while the examination list is shown joins it, newest selected.
    const QString first = seance->ID;
    OnNextModal([file](QWidget* modal) {
      auto* dialog = qobject_cast<TfmImportRR*>(modal);
      dialog->OpenFile(file);
      dialog->btnOK->click();
    });
    w_->ImportRR();
    QCOMPARE(w_->CourseTV()->Model().rowCount(), 2);
    QVERIFY(w_->CourseTV()->FocusedSeance()->ID != first);
    QCOMPARE(ExaminationFolders().size(), 2);
  }

  void aBadFileShowsItsLineAndCreatesNothing() {
    w_ = std::make_unique<TfmMain>();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    w_->AddPatient();
    const QString file = WriteFile(QStringLiteral("bad.txt"), "812\n790\n# note\n8l0\n805\n");
    auto shown = std::make_shared<QString>();
    auto okEnabled = std::make_shared<bool>(true);
    auto lines = std::make_shared<QString>();
    OnNextModal([file, shown, okEnabled, lines](QWidget* modal) {
      auto* dialog = qobject_cast<TfmImportRR*>(modal);
      dialog->OpenFile(file);
      *shown = dialog->lblError->text();
      *lines = dialog->memLines->toPlainText();
      *okEnabled = dialog->btnOK->isEnabled();
      dialog->btnOK->click();  // refused: nothing happens
      dialog->btnCancel->click();
    });
    w_->ImportRR();
    QCOMPARE(*shown, QStringLiteral("Строка 4: «8l0» — не число"));
    QVERIFY(!*okEnabled);
    QVERIFY(lines->contains(QStringLiteral("\u25B6  4  8l0")));  // the faulty line marked
    QVERIFY(w_->IsPatientListShown());
    QCOMPARE(ExaminationFolders(), QStringList());
  }
};

QTEST_MAIN(ImportRRTest)
#include "import_rr_test.moc"
