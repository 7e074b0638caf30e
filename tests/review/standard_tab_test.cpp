// The "Standard indices" tab in the review frame, offscreen: filled after loading a
// recording made from the reference ECG, following an edit, and the export menu.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "platform/charts/fit_lines_chart.h"
#include "platform/charts/poincare_chart.h"
#include "platform/charts/spectrum_overlay_chart.h"
#include "reference_recording.h"
#include "review/signalsview.h"
#include "review/standard_tab.h"

using namespace velmora;

// Qt Test runs initTestCase first and then the other private slots in order. Both tests build
// their own frame but read the one recording under `prefix`, so neither may change its files.
class StandardTabTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  QString prefix;

  // A missing row comes back as a text naming it, so the comparison in the caller fails with a
  // readable message and no null item is touched.
  static QString Cell(QTableWidget* table, const QString& name, int column) {
    for (int r = 0; r < table->rowCount(); ++r) {
      if (table->item(r, 0) && table->item(r, 0)->text() == name) {
        return table->item(r, column)->text();
      }
    }
    return QStringLiteral("(no row %1)").arg(name);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    prefix = dir.path() + QStringLiteral("/Testblock0001/");
    QVERIFY(QDir().mkpath(prefix));
    QString error;
    QVERIFY2(
        test::WriteReferenceRecording(QStringLiteral(VELMORA_SHARED_DATA), prefix, 240, &error),
        qPrintable(error));
  }

  void tabFillsAfterLoadingAndFollowsEdits() {
    TfmSignalsview frame(nullptr, QStringLiteral(VELMORA_PROGRAM_DIR "/res/"));
    frame.resize(1280, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.SetSessionID(prefix);
    frame.Document().SetIgnoreInvalidRR(true);
    TStandardTab* tab = frame.tsStandard;
    QVERIFY(frame.sPageControl1->isTabVisible(frame.sPageControl1->indexOf(tab)));
    frame.sPageControl1->setCurrentWidget(tab);
    // Busy() alone could be false before the calculation has begun. Only a positive N shows that a
    // result has arrived, and the macro keeps the event loop running while it waits.
    QTRY_VERIFY(!tab->Busy() && tab->View().Indices().N > 0);

    // Kept from before the edit, as the measure for the recalculated pairs further down.
    const std::size_t points = tab->View().PoincarePoints().size();
    // The chart draws the cloud, which can hold fewer points than there are pairs, so its count is
    // compared with the cloud and not with `points`.
    QCOMPARE(tab->chPoincare->PointCount(), static_cast<int>(tab->View().PoincareCloud().size()));
    QVERIFY(tab->chPoincare->EllipsePointCount() > 8);
    QCOMPARE(tab->chDfa->LineCount(), 2);
    QVERIFY(tab->chDfa->PointCount() > 20);
    QCOMPARE(tab->chStdSpectrum->Points().size(), tab->View().Welch().size());
    // The Lomb-Scargle curve is an overlay that starts hidden and appears with the check box.
    QVERIFY(!tab->chStdSpectrum->OverlayVisible());
    tab->cbLombScargle->click();
    QVERIFY(tab->chStdSpectrum->OverlayVisible());
    QVERIFY(tab->chStdSpectrum->OverlayPointCount() > 10);
    // The table shows the result of this recording, in the user's format.
    const QString sdnn = Cell(tab->tblStandard, QStringLiteral("SDNN"), 1);
    // The expected text is built from the calculated value with the default locale and one
    // decimal, so the test holds under a decimal point as well as a decimal comma.
    QCOMPARE(sdnn, QLocale().toString(*tab->View().Indices().SDNN, 'f', 1));
    QVERIFY(tab->TableText().contains(QStringLiteral("DFA α1")));

    // An excluded interval drops Poincaré pairs (those it was part of) after the
    // recalculation on the worker.
    frame.Document().SetExcluded(30, true);
    // Right after the edit the tab may still show the old result without being busy, so the wait
    // also asks for fewer pairs than before.
    QTRY_VERIFY(!tab->Busy() && tab->View().PoincarePoints().size() < points);
    QCOMPARE(tab->chPoincare->PointCount(), static_cast<int>(tab->View().PoincareCloud().size()));

    // Without a recording the tab is hidden with the others.
    frame.SetSessionID(QString());
    QVERIFY(!frame.sPageControl1->isTabVisible(frame.sPageControl1->indexOf(tab)));
  }

  void exportMenuWritesAndShowsFailures() {
    TfmSignalsview frame(nullptr, QStringLiteral(VELMORA_PROGRAM_DIR "/res/"));
    frame.show();
    // Export needs a recording: the button is off in a fresh frame and comes on with the session
    // ID.
    QVERIFY(!frame.tbExport->isEnabled());
    frame.SetSessionID(prefix);
    QVERIFY(frame.tbExport->isEnabled());
    QCOMPARE(frame.tbExport->menu()->actions().size(), 2);
    QVERIFY(frame.actExportEdf->text().contains(QStringLiteral("EDF+")));

    // Through the menu and the file dialog, which offers the participant's name.
    const QString csv = dir.path() + QStringLiteral("/export.csv");
    QString offered;
    std::function<void()> answer;
    // The file dialog blocks in its own event loop, so the answer has to be queued before the
    // action is triggered. It tries again every 10 ms until the dialog is the active modal window.
    // It captures itself by reference, which works because `answer` lives until the test ends.
    answer = [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        QTimer::singleShot(10, answer);
        return;
      }
      // Read before selectFile() replaces the proposed name.
      offered = dialog->selectedFiles().value(0);
      dialog->selectFile(csv);
      // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
      // file dialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    };
    QTimer::singleShot(0, answer);
    // Returns only once the dialog has been closed, so the checks below see the final state.
    frame.actExportCsv->trigger();
    // The recording lies in <temporary folder>/Testblock0001/, so the folder above it stands for
    // the participant and its name must open the proposal.
    QVERIFY2(QFileInfo(offered).fileName().startsWith(QDir(dir.path()).dirName()),
             qPrintable(offered));
    QVERIFY(offered.endsWith(QStringLiteral(".csv")));
    QVERIFY(QFile::exists(csv));
    // The indices go to a second file beside the chosen one, with "_indices" put before the
    // suffix.
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/export_indices.csv")));

    // A failure becomes a message, the frame goes on.
    QTimer::singleShot(0, [] {
      // Runs inside the event loop of the message box. Without the click on OK, ExportTo() below
      // would not return.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      QVERIFY(box->text().contains(QStringLiteral("RR.bfd")) || !box->text().isEmpty());
      box->button(QMessageBox::Ok)->click();
    });
    // The target is the recording's own beat file, which the export must refuse by returning
    // false.
    QVERIFY(!frame.ExportTo(TExportFormat::EdfPlus, prefix + QStringLiteral("RR.bfd")));
  }
};

QTEST_MAIN(StandardTabTest)
#include "standard_tab_test.moc"
