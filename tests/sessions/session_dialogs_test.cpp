// The session dialogs as the main window uses them.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "sessions/modal_result.h"
#include "sessions/ses_duration_dialog.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_type_dialog.h"

namespace velmora {

// Checks the dialogs' results by driving their real widgets. For the modal ones, a test queues an
// action with WhenShown and then calls Execute, which blocks until that action presses a button,
// sends a key or closes the dialog. The outputs are preset to recognisable values, so the checks
// can tell a written result from an untouched one. The message window is not run modally: its
// countdown is stepped by hand.
class SessionDialogsTest : public QObject {
  Q_OBJECT

  // Runs `act` once the dialog's modal loop runs.
  static void WhenShown(QDialog* dialog, std::function<void()> act) {
    // The zero timer fires only once an event loop runs, so this has to be queued before Execute,
    // which would otherwise wait with nobody to end it. `act` is captured by value because it runs
    // after WhenShown has returned.
    QTimer::singleShot(0, dialog, [dialog, act] {
      QVERIFY(dialog->isVisible());
      act();
    });
  }

 private slots:
  void TrainingTypeReturnsTheChoice_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("monitoring") << "sButton1" << 1;
    QTest::newRow("training") << "sButton2" << 2;
    QTest::newRow("game") << "sButton4" << 3;
    QTest::newRow("cancel") << "sButton3" << 0;
    // An empty name stands for closing the window without any button, which must give the same 0
    // as cancelling.
    QTest::newRow("title bar") << "" << 0;
  }
  void TrainingTypeReturnsTheChoice() {
    QFETCH(QString, button);
    QFETCH(int, code);
    TfmTrainingType dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Тип обследования"));
    // No row expects 7, so a code that Execute failed to replace would show up, whichever way the
    // dialog is left.
    dialog.ExitCode = 7;  // left over from an earlier run
    WhenShown(&dialog, [&] {
      if (button.isEmpty()) {
        dialog.close();
      } else {
        dialog.findChild<QPushButton*>(button)->click();
      }
    });
    QCOMPARE(dialog.Execute(), code);
  }

  void TrainingParametersSetLevelEvenWhenCancelled() {
    TfmSesDuration dialog;
    QCOMPARE(dialog.cbLevel->currentText(), QStringLiteral("Лёгкий"));
    QString time = QStringLiteral("untouched");
    QString base = time;
    float level = 0;
    WhenShown(&dialog, [&] {
      // The level is an output even on cancel: index 3 turns the initial 0 into 1.25, while the
      // time text keeps its old value.
      dialog.cbLevel->setCurrentIndex(3);
      dialog.sButton2->click();
    });
    QVERIFY(!dialog.Execute(time, base, level));
    QCOMPARE(level, 1.25f);
    QCOMPARE(time, QStringLiteral("untouched"));

    WhenShown(&dialog, [&] {
      dialog.cbLevel->setCurrentIndex(1);
      // Only the training time is chosen here, yet both texts come back as 07:00.
      dialog.cbTrainingTime->setCurrentIndex(2);
      QTest::keyClick(&dialog, Qt::Key_Return);  // "Продолжить" is the default button
    });
    QVERIFY(dialog.Execute(time, base, level));
    QCOMPARE(level, 0.5f);
    QCOMPARE(time, QStringLiteral("07:00"));
    QCOMPARE(base, QStringLiteral("07:00"));
  }

  void MonitoringDurationIsClampedAndNormalised() {
    TfmSesDurationMon empty{QString()};
    QCOMPARE(empty.DurationText(), QStringLiteral("05:00"));
    QVERIFY(empty.sButton1->isEnabled());
    QVERIFY(!empty.tooShort_->isVisibleTo(&empty));
    // Shorter than ten seconds cannot start: Continue is off and the reason is shown.
    for (const auto& [text, acceptable] :
         {std::pair{"00:00", false}, {"00:09", false}, {"00:10", true}, {"1 :  ", true}}) {
      // Blanks are accepted: "1 :  " has no seconds typed and still passes the ten-second minimum,
      // while 00:09 fails and 00:10 is just enough.
      empty.SESessionDuration->setText(QString::fromLatin1(text));
      QCOMPARE(empty.sButton1->isEnabled(), acceptable);
      // The dialog is not shown at this point, so isVisible() would be false either way;
      // isVisibleTo asks whether the label would appear along with its parent.
      QCOMPARE(empty.tooShort_->isVisibleTo(&empty), !acceptable);
    }
    TfmSesDurationMon dialog{QStringLiteral("01:30")};
    QCOMPARE(dialog.DurationText(), QStringLiteral("01:30"));
    dialog.SESessionDuration->setFocus();
    dialog.SESessionDuration->setCursorPosition(0);
    // The 7 replaces the leading 0 of 01:30, and 71 minutes is out of range, so the tens digit is
    // held at 5, giving 51:30.
    QTest::keyClick(dialog.SESessionDuration, Qt::Key_7);
    QCOMPARE(dialog.DurationText(), QStringLiteral("51:30"));
    QString time;
    WhenShown(&dialog, [&] { dialog.sButton1->click(); });
    QVERIFY(dialog.Execute(time));
    QCOMPARE(time, QStringLiteral("51:30"));
    WhenShown(&dialog, [&] { dialog.sButton2->click(); });
    time.clear();
    QVERIFY(!dialog.Execute(time));
    QVERIFY(time.isEmpty());
  }

  void SessionMessageCountsDownAndClosesItself() {
    QWidget owner;
    owner.show();
    TfmSesMessage message(&owner);
    QVERIFY(!message.IsVisible);
    int closed = 0;
    connect(&message, &TfmSesMessage::Closed, this, [&closed] { ++closed; });
    message.ShowMessage();
    QVERIFY(message.IsVisible);
    QVERIFY(message.isVisible());
    QCOMPARE(message.L2->text(),
             QStringLiteral("Это окно будет автоматически закрыто через 5 сек."));
    // ShowMessage displays 5, so four steps show 4 to 1 and the fifth closes the window. No event
    // loop runs in between, so the window's own timer cannot add steps.
    for (int left : {4, 3, 2, 1}) {
      message.CountdownStep();
      QCOMPARE(message.L2->text(),
               QStringLiteral("Это окно будет автоматически закрыто через %1 сек.").arg(left));
      QVERIFY(message.IsVisible);
    }
    message.CountdownStep();
    QVERIFY(!message.IsVisible);
    QVERIFY(!message.isVisible());
    QCOMPARE(closed, 1);

    // Closed early by the operator; shown again it starts from 5.
    message.ShowMessage();
    message.sButton1->click();
    QVERIFY(!message.IsVisible);
    QVERIFY(!message.Timer1->isActive());
    message.ShowMessage();
    QCOMPARE(message.Remaining(), 5);
    message.close();
    // One signal for each way of closing: the countdown running out, the button and close().
    QCOMPARE(closed, 3);
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::SessionDialogsTest)
#include "session_dialogs_test.moc"
