// The review's two dialogs as the frame uses them: the artefact warning and the detector
// of the beats' recalculation.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "review/ecg_parameters_dialog.h"
#include "review/session_invalid_rr_dialog.h"

namespace velmora {

class ReviewDialogsTest : public QObject {
  Q_OBJECT

  // Runs `act` once the dialog's modal loop runs.
  static void WhenShown(QDialog* dialog, std::function<void()> act) {
    // The timer fires only once exec() runs the event loop, so it is set before exec() is called.
    // With the dialog as its context the call is dropped if the dialog is gone.
    QTimer::singleShot(0, dialog, [dialog, act] {
      QVERIFY(dialog->isVisible());
      act();
    });
  }

 private slots:
  void ArtefactWarningResults() {
    TfmSessionInvalidRR dialog;
    QVERIFY(dialog.windowTitle().isEmpty());  // the review sets it
    dialog.sLabel1->setText(QStringLiteral("В записи много артефактов."));
    dialog.sButton1->setText(QStringLiteral("Редактировать"));
    dialog.sButton2->setText(QStringLiteral("Оставить как есть"));
    // The buttons are placed after their texts are set, and the last check of this test relies on
    // that placing.
    dialog.Arrange();
    WhenShown(&dialog, [&] { dialog.sButton2->click(); });
    QCOMPARE(dialog.exec(), TfmSessionInvalidRR::kAcceptAsItIs);
    WhenShown(&dialog, [&] { dialog.sButton1->click(); });
    QCOMPARE(dialog.exec(), TfmSessionInvalidRR::kBackToEditing);
    // A QRect's bottom() is its last row of pixels, so this asks for at least 15 free rows between
    // the buttons.
    QVERIFY(dialog.sButton2->geometry().top() >= dialog.sButton1->geometry().bottom() + 16);
  }

  void EcgParametersChooseTheDetector() {
    TfmECGParameters dialog;
    QVERIFY(dialog.sRadioButton1->isChecked());
    QVERIFY(!dialog.IsManual());
    QVERIFY(!dialog.edtAlgorithmThreshold->isEnabled());
    // Values can be set while the automatic detector is chosen and the field is disabled; they
    // must survive the switch to manual.
    dialog.SetValues(150, 300);
    WhenShown(&dialog, [&] {
      dialog.sRadioButton2->click();
      QVERIFY(dialog.edtAlgorithmThreshold->isEnabled());
      dialog.sButton1->click();
    });
    QCOMPARE(dialog.exec(), TfmECGParameters::kRecalculate);
    // The choices are read after the dialog has closed, so they must outlast exec().
    QVERIFY(dialog.IsManual());
    QCOMPARE(dialog.Threshold(), 150.0);
    QCOMPARE(dialog.SkipTime(), 300.0);
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::ReviewDialogsTest)
#include "review_dialogs_test.moc"
