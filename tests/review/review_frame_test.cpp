// The review frame driven like an operator would: mouse on the real ECG chart, the
// popup's actions, the questions answered through the real message boxes.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "../support/file_bytes.h"
#include "platform/charts/ecg_review_chart.h"
#include "platform/charts/rhythmogram_chart.h"
#include "review/beats_tab.h"
#include "review/ecg_beat_editor.h"
#include "review/ecg_parameters_dialog.h"
#include "review/hint_window.h"
#include "review/index_bars.h"
#include "review/indexes_tab.h"
#include "review/session_invalid_rr_dialog.h"
#include "review/signalsview.h"
#include "review_test_support.h"
#include "storage/db.h"
#include "storage/db_records.h"
#include "storage/seance_data.h"

using namespace velmora;

namespace {

// Clicks a button of the next modal dialog once it is up.
void AnswerNextDialog(std::function<void(QWidget*)> answer) {
  // A modal dialog blocks its caller, so the answer must be queued before the step that opens the
  // dialog; the timer then fires inside the dialog's own event loop. If no dialog is up yet, the
  // function queues itself again with the same answer.
  QTimer::singleShot(0, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      AnswerNextDialog(answer);
      return;
    }
    answer(modal);
  });
}

// Must be called before the question is asked, and the message box must offer the given button.
void ClickMessageBox(QMessageBox::StandardButton which) {
  AnswerNextDialog([which](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box);
    box->button(which)->click();
  });
}

// Needs a count of at least 7, as index 6 is overwritten. The step is 1100 / 800 = 1.375, well
// over the 20% named in the warning, so a recording made from this list loads with InvalidRR()
// set.
std::vector<double> IntervalsWithOneLong(int count) {
  std::vector<double> intervals(static_cast<std::size_t>(count), 800);
  intervals[6] = 1100;  // suspicious: 37 % longer than the one before
  return intervals;
}

}  // namespace

// QtTest runs init() before and cleanup() after each test slot, on one object for the whole run.
// The temporary folder is therefore shared, while the recording and the frame are made anew for
// each test.
class ReviewFrameTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  // Ends in a slash, so file names are appended directly; appending "2_" addresses another stage
  // in the same folder.
  QString prefix;
  std::unique_ptr<TfmSignalsview> frame;
  // Belongs to the frame: it is set again in init() and must not be used once cleanup() has
  // destroyed the frame.
  TEcgReviewChart* chart = nullptr;

  // Reads the beat's present column, so the same index gives another point after a move, an
  // insertion or a deletion. The height doesn't matter to the callers, so the middle of the plot
  // is used.
  QPoint BeatPoint(int beat) const {
    const int x = static_cast<int>(std::lround(frame->sTabSheet1->Editor().BeatColumn(beat)));
    return {x, chart->PlotArea().center().y()};
  }
  // The mouse events go to this child and not to the chart around it, so it has to be found by its
  // object name.
  QWidget* PlotWidget() const { return chart->findChild<QWidget*>(QStringLiteral("plot")); }

 private slots:
  void init() {
    QVERIFY(dir.isValid());
    // The time in the name gives each test its own folder, so beats and exclusions saved by one
    // test don't reach the next.
    prefix = dir.path() + QStringLiteral("/Testblock%1/").arg(QDateTime::currentMSecsSinceEpoch());
    QVERIFY(QDir().mkpath(prefix));
    test::WriteSyntheticEcg(prefix, 30, 800);
    test::WriteBeats(prefix, test::BeatTimes(IntervalsWithOneLong(35), 300));
    frame = std::make_unique<TfmSignalsview>(nullptr, QStringLiteral(VELMORA_PROGRAM_DIR "/res/"));
    frame->resize(1400, 900);
    frame->show();
    // Pixel positions mean something only once the window is shown and laid out at its size.
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    frame->SetSessionID(prefix);
    chart = frame->sTabSheet1->Chart1;
    // Forced now, so that the columns BeatPoint() asks for belong to the recording just loaded.
    chart->ReplotNow();
  }
  void cleanup() { frame.reset(); }

  void dragMovesABeatWithinItsNeighboursAndUndoes() {
    ReviewDocument& doc = frame->Document();
    const double before = doc.Beats()[3].Rtime;
    const QPoint at = BeatPoint(3);
    // Hovering alone must pick the beat up as the one to move, before the button is pressed.
    QTest::mouseMove(PlotWidget(), at);
    QCOMPARE(frame->sTabSheet1->Editor().MovedRR(), 3);
    QTest::mousePress(PlotWidget(), Qt::LeftButton, {}, at);
    // Far beyond the next beat: held one pixel short of it.
    QTest::mouseMove(PlotWidget(), BeatPoint(5) + QPoint(40, 0));
    // The dragged beat may not reach or pass its neighbour, so the order of times holds: with beat
    // 4 at column 400, beat 3 stops at 399.
    const double nextColumn = frame->sTabSheet1->Editor().BeatColumn(4);
    QCOMPARE(std::lround(frame->sTabSheet1->Editor().BeatColumn(3)), std::lround(nextColumn - 1));
    // BeatPoint(3) is worked out after the drag, so the button is released where the beat was held
    // and not at its old place.
    QTest::mouseRelease(PlotWidget(), Qt::LeftButton, {}, BeatPoint(3));
    QVERIFY(doc.Beats()[3].Rtime > before);
    QVERIFY(doc.Beats()[3].Rtime < doc.Beats()[4].Rtime);
    // Press, moves and release together make a single undo step.
    QCOMPARE(doc.UndoStack().count(), 1);
    QVERIFY(doc.IsModified());
    QVERIFY(frame->sTabSheet1->sbSave->isEnabled());

    // Ctrl+Z and Ctrl+Y through the frame's own shortcuts.
    frame->activateWindow();
    PlotWidget()->setFocus();
    QTest::keyClick(PlotWidget(), Qt::Key_Z, Qt::ControlModifier);
    // Compared for equality: undo brings back the stored time itself, not one worked out again
    // from a pixel.
    QCOMPARE(doc.Beats()[3].Rtime, before);
    QTest::keyClick(PlotWidget(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(doc.Beats()[3].Rtime > before);
  }

  void popupInsertsDeletesAndExcludes() {
    ReviewDocument& doc = frame->Document();
    const std::size_t count = doc.Beats().size();
    TEcgBeatEditor& editor = frame->sTabSheet1->Editor();
    // Right click between beats 2 and 3: the interval's items, no delete.
    const QPoint between = (BeatPoint(2) + BeatPoint(3)) / 2;
    // A press is enough to open the popup, and it doesn't block the test as a modal dialog would.
    // MenuRR() gives the beat that starts the interval, MenuRR1() the beat under the pointer, or
    // -1 if there is none.
    QTest::mousePress(PlotWidget(), Qt::RightButton, {}, between);
    QCOMPARE(editor.MenuRR(), 2);
    QCOMPARE(editor.MenuRR1(), -1);
    QVERIFY(editor.N1->isVisible() && editor.N1->isEnabled());
    QVERIFY(!editor.N2->isEnabled());
    QVERIFY(!editor.N4->isVisible());
    editor.N3->trigger();
    // Triggering an action from code doesn't close the popup, so it is hidden by hand before the
    // next right click.
    editor.Popup()->hide();
    QCOMPARE(doc.Beats().size(), count + 1);
    // The new beat takes index 3 at the clicked column, and the former beat 3 becomes 4.
    QCOMPARE(std::lround(editor.BeatColumn(3)), static_cast<long>(between.x()));

    // Index 3 is now the beat just inserted. Deleting it restores the old numbering, so the point
    // between beats 2 and 3 can be used again below.
    QTest::mousePress(PlotWidget(), Qt::RightButton, {}, BeatPoint(3));
    QCOMPARE(editor.MenuRR1(), 3);
    QVERIFY(editor.N4->isVisible());
    editor.N4->trigger();
    editor.Popup()->hide();
    QCOMPARE(doc.Beats().size(), count);

    QTest::mousePress(PlotWidget(), Qt::RightButton, {}, between);
    editor.N1->trigger();
    editor.Popup()->hide();
    QVERIFY(doc.Beats()[2].IsBad);
    QTest::mousePress(PlotWidget(), Qt::RightButton, {}, between);
    QVERIFY(!editor.N1->isEnabled() && editor.N2->isEnabled());
    editor.Popup()->hide();
    // One step each for the insertion, the deletion and the exclusion; opening the popup adds
    // none.
    QCOMPARE(doc.UndoStack().count(), 3);
  }

  void warningShownOnceAndRemembered() {
    QVERIFY(frame->Document().InvalidRR());
    int shown = 0;
    AnswerNextDialog([&](QWidget* modal) {
      ++shown;
      auto* dialog = qobject_cast<TfmSessionInvalidRR*>(modal);
      QVERIFY(dialog);
      QVERIFY(dialog->sLabel1->text().contains("20%"));
      dialog->sButton1->click();  // back to editing
    });
    // The call returns only after the queued answer has closed the dialog. Going back to editing
    // leaves the first tab current and the warning unanswered, so the next tab change asks again.
    frame->sPageControl1->setCurrentIndex(1);
    QCOMPARE(shown, 1);
    QCOMPARE(frame->sPageControl1->currentIndex(), 0);

    AnswerNextDialog([&](QWidget* modal) {
      ++shown;
      qobject_cast<TfmSessionInvalidRR*>(modal)->sButton2->click();  // accept as it is
    });
    // Accepting lets this tab change go through and sets the flag that keeps later ones silent.
    frame->sPageControl1->setCurrentIndex(2);
    QCOMPARE(shown, 2);
    QCOMPARE(frame->sPageControl1->currentIndex(), 2);
    QVERIFY(frame->Document().IgnoreInvalidRR());
    frame->sPageControl1->setCurrentIndex(0);
    frame->sPageControl1->setCurrentIndex(1);  // no dialog now: it would block here
    QCOMPARE(frame->sPageControl1->currentIndex(), 1);
  }

  void noToTheSaveQuestionKeepsTheEditsMarkedSaved() {
    const QByteArray before = test::ReadBytes(prefix + "RR.bfd");
    frame->Document().DeleteBeat(4);
    const std::size_t edited = frame->Document().Beats().size();
    ClickMessageBox(QMessageBox::No);
    // True asks before saving, which is why an answer is queued; the calls with false elsewhere
    // save without a question. "No" still returns true, as it is a decision and not a cancel.
    QVERIFY(frame->SaveChanges(true));
    QVERIFY(!frame->IsModified());
    QVERIFY(!frame->sTabSheet1->sbSave->isEnabled());
    // The edit stays in memory although the file keeps its old bytes and nothing counts as
    // modified any more.
    QCOMPARE(frame->Document().Beats().size(), edited);
    QCOMPARE(test::ReadBytes(prefix + "RR.bfd"), before);

    // A further edit is needed to mark the document modified again, or there would be no question
    // to answer.
    frame->Document().DeleteBeat(4);
    ClickMessageBox(QMessageBox::Yes);
    QVERIFY(frame->SaveChanges(true));
    QVERIFY(test::ReadBytes(prefix + "RR.bfd") != before);
  }

  void stagesAndBeatsOnlyRecordings() {
    const QString beatsOnly = dir.path() + "/beats/";
    QVERIFY(QDir().mkpath(beatsOnly));
    // Written without an ECG, so there is nothing to detect beats in or to invert, and both
    // buttons must be hidden.
    test::WriteBeats(beatsOnly, test::BeatTimes(std::vector<double>(50, 900)));
    frame->SetSessionID(beatsOnly);
    // isVisibleTo() tells whether the button itself was hidden, whatever the state of the window
    // around it.
    QVERIFY(!frame->sTabSheet1->btnRecalcRR->isVisibleTo(frame.get()));
    QVERIFY(!frame->sTabSheet1->sbInvertECG->isVisibleTo(frame.get()));
    QVERIFY(frame->sPageControl1->isTabVisible(3));
    // This stage has no files of its own, so the second tab goes away.
    frame->SetSessionID(prefix + "2_");
    QVERIFY(!frame->sPageControl1->isTabVisible(1));
    QVERIFY(frame->sTabSheet1->btnRecalcRR->isVisibleTo(frame.get()));  // no beats: may detect
  }

  void cancelInTheDetectorDialogKeepsTheEdits() {
    // The exclusion comes before the deleted beat, so its index doesn't shift.
    frame->Document().SetExcluded(3, true);
    frame->Document().DeleteBeat(10);
    QVERIFY(frame->SaveChanges(false));
    const QByteArray rr = test::ReadBytes(prefix + "RR.bfd");
    const QByteArray bad = test::ReadBytes(prefix + "badrr.dat");
    // Exclusions are stored counting from one: index 3 is written as 4.
    QCOMPARE(bad, QByteArray("4\r\n"));
    const std::size_t edited = frame->Document().Beats().size();

    // Two dialogs follow each other, so the answers are queued in that order: first the question,
    // then the detector's parameters.
    ClickMessageBox(QMessageBox::Yes);
    AnswerNextDialog([](QWidget* modal) {
      auto* dialog = qobject_cast<TfmECGParameters*>(modal);
      QVERIFY(dialog);
      dialog->sButton2->click();
    });
    frame->RecalculateBeats();
    // Answering "Yes" to the question must not touch anything yet; both files and the beats in
    // memory stay until the second dialog is accepted.
    QCOMPARE(test::ReadBytes(prefix + "RR.bfd"), rr);
    QCOMPARE(test::ReadBytes(prefix + "badrr.dat"), bad);
    QCOMPARE(frame->Document().Beats().size(), edited);
    QVERIFY(frame->Document().Beats()[3].IsBad);
  }

  void recalculationFindsTheBeatsOfTheEcg() {
    // The automatic detector over 30 s of a regular 800 ms rhythm.
    ClickMessageBox(QMessageBox::Yes);
    AnswerNextDialog([](QWidget* modal) {
      auto* propose = modal->findChild<QPushButton*>("btnProposeThreshold");
      QVERIFY(propose && propose->isEnabled());
      // Closes the dialog as accepted without looking for its button, leaving the parameters it
      // opened with.
      qobject_cast<QDialog*>(modal)->accept();
    });
    frame->RecalculateBeats();
    const TRRList& beats = frame->Document().Beats();
    // 30 s at 0.8 s a beat gives 37.5, so 38 is the upper limit; the lower one leaves room for
    // beats missed near the ends.
    QVERIFY2(beats.size() >= 35 && beats.size() <= 38, qPrintable(QString::number(beats.size())));
    QVERIFY(!QFile::exists(prefix + "badrr.dat"));
    // Detected beats aren't an unsaved edit, so no save question may follow.
    QVERIFY(!frame->IsModified());
  }

  void ignoreAndInversionAreStoredWithTheExamination() {
    // A real database: participant "Ann" with one examination holding the recording.
    TDB db;
    db.Open(dir.path() + "/DB/");
    QVERIFY(db.Patient->Add("Ann"));
    const QString participant = db.Patient->ID();
    TSeanceData seance;
    seance.Date = "01-02-2026 10:00";
    QVERIFY(CreateSeanceRecord(db, participant, seance));
    // The ID filled in by CreateSeanceRecord() serves both as the prefix of the recording's files
    // and as the key to find the record.
    const QString exam = seance.ID;
    test::WriteSyntheticEcg(exam, 20, 800);
    test::WriteBeats(exam, test::BeatTimes(IntervalsWithOneLong(22), 300));
    // The frame gets the database before the recording, as the two flags tested here are kept in
    // the examination's record.
    frame->SetDatabase(&db);
    frame->SetSessionID(exam);
    QVERIFY(frame->Document().InvalidRR());
    QVERIFY(!frame->Document().IgnoreInvalidRR());

    AnswerNextDialog(
        [](QWidget* modal) { qobject_cast<TfmSessionInvalidRR*>(modal)->sButton2->click(); });
    frame->sPageControl1->setCurrentIndex(1);
    QVERIFY(frame->SaveChanges(false));
    // Finds the record again before reading, so the value checked is the one SaveChanges() stored.
    db.Seance->Find(exam);
    QCOMPARE(db.Seance->GetValue("IgnoreInvalidRR"), QString("1"));

    // Reopened: no warning (it would block here), the acceptance is remembered.
    frame->sPageControl1->setCurrentIndex(0);
    // An empty ID closes the recording, so the next call has to load it from what was stored.
    frame->SetSessionID(QString());
    frame->SetSessionID(exam);
    QVERIFY(frame->Document().IgnoreInvalidRR());
    frame->sPageControl1->setCurrentIndex(1);
    QCOMPARE(frame->sPageControl1->currentIndex(), 1);
    frame->sPageControl1->setCurrentIndex(0);

    // An edit lowers it again, and saving stores "0" with the owner's name in the header.
    frame->Document().DeleteBeat(3);
    // The acceptance holds only for the beats it was given for, so a changed list has to be judged
    // again.
    QVERIFY(!frame->Document().IgnoreInvalidRR());
    QVERIFY(frame->SaveChanges(false));
    db.Seance->Find(exam);
    QCOMPARE(db.Seance->GetValue("IgnoreInvalidRR"), QString("0"));
    QVERIFY(test::ReadBytes(exam + "RR.bfd").contains("Patient=Ann\r\n"));

    // Inversion flips "InverseECG" and the values on screen.
    const double first = frame->Document().Ecg().Value[100];
    ClickMessageBox(QMessageBox::Yes);
    frame->InvertEcg();
    QCOMPARE(frame->Document().Ecg().Value[100], -first);
    db.Seance->Find(exam);
    QCOMPARE(db.Seance->GetValue("InverseECG"), QString("1"));
    frame->SetSessionID(QString());
    frame->SetSessionID(exam);
    // The file is read again and the stored flag applied once: a lost flag or a double inversion
    // would both give the old sign.
    QCOMPARE(frame->Document().Ecg().Value[100], -first);
    // The frame lives until cleanup(), after the local database is gone, so it must let go of the
    // pointer here.
    frame->SetDatabase(nullptr);
  }

  void rhythmogramClickMovesTheEcgWindowAndZoomKeepsTheStart() {
    TRhythmogramChart* rhythm = frame->sTabSheet1->Chart3;
    rhythm->ReplotNow();
    QWidget* plot = rhythm->findChild<QWidget*>(QStringLiteral("plot"));
    // The axis counts beats from one: 20.3 is nearest to beat 20, which is index 19 in the list.
    // The click must move the ECG to that beat and not to the exact point clicked.
    const int x = static_cast<int>(std::lround(rhythm->NumberToPixel(20.3)));
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(x, plot->height() / 2));
    // A reference, so the checks after the zoom read the new state.
    const TEcgViewport& view = frame->sTabSheet1->Viewport();
    const double beatTime = frame->Document().Beats()[19].Rtime / 1000.0;
    QVERIFY2(std::abs(view.Start() - beatTime) < 0.01, qPrintable(QString::number(view.Start())));
    QCOMPARE(frame->sTabSheet1->ScrollBar1->value(), view.Position());
    const double start = view.Start();
    frame->sTabSheet1->sbZoomIn->click();
    QCOMPARE(view.TimeInterval(), 5.0);
    // Zooming in shortens the window from its right end; its start stays put.
    QCOMPARE(view.Start(), start);
    QCOMPARE(frame->sTabSheet1->ScrollBar1->pageStep(), view.PageStep());
  }

  void stressBarSwitchesScaleAndHintFadesIn() {
    TsIndStressBar* bar = frame->tsintIndexes->VBS;
    // 1200 doesn't fit the scale up to 1000, so the bar changes to 3000; 800 below must bring it
    // back.
    bar->SetPosition(1200);
    QCOMPARE(bar->Maximum(), 3000.0);
    QCOMPARE(bar->Labels().back().Text, QString("3000"));
    bar->SetPosition(800);
    QCOMPARE(bar->Maximum(), 1000.0);
    QCOMPARE(bar->Labels().back().Text, QString("1000"));

    TsIndZdorovBar* health = frame->tsintIndexes->VB;
    // A negative position stands for no usable value and shows as a warning instead of a number.
    health->SetPosition(-1);
    QCOMPARE(health->ValueText(), QString("!!!"));
    QVERIFY(health->ValueIsWarning());

    TMyHintWindow& hint = frame->HintWindow();
    hint.ActivateHint(100, 100, 300, "2,0 - 5,0", "text");
    // The hint starts fully transparent; the wait below runs the event loop so that its fade can
    // reach 255 within 2 s.
    QCOMPARE(hint.AnimBlend(), 0.0);
    QCOMPARE(hint.Timer.interval(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(hint.AnimBlend(), 255.0, 2000);
    QVERIFY(hint.isVisible());
    // The hint must not take the focus from the frame when it appears.
    QVERIFY(hint.testAttribute(Qt::WA_ShowWithoutActivating));
    hint.HideHint();
    QVERIFY(!hint.isVisible());
  }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be found.
QTEST_MAIN(ReviewFrameTest)
#include "review_frame_test.moc"
