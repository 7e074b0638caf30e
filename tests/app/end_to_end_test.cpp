// The whole workflow on the real main window, offscreen, from a fresh program folder:
// a participant, a monitoring examination recorded on the emulated recorder (on a fast
// clock), its review with beats, indices and report, a beat edit saved, the dynamics,
// a restart that keeps everything, and the deletions.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "app/data_tree.h"
#include "app/main_window.h"
#include "app/patient_card.h"
#include "app/results_page.h"
#include "app/screenshots/fast_clock.h"
#include "app/session_launcher.h"
#include "app/startup.h"
#include "app_test_support.h"
#include "platform/richtext/rich_text_editor.h"
#include "review/dynamics_window.h"
#include "review/signalsview.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_type_dialog.h"
#include "storage/lang.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

void CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  const QDir source(from);
  for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    if (entry.fileName() == QStringLiteral("DB")) {
      continue;
    }
    if (entry.isDir()) {
      CopyFolder(entry.filePath(), to + u'/' + entry.fileName());
    } else {
      QFile::copy(entry.filePath(), to + u'/' + entry.fileName());
    }
  }
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  TFastClock clock_;
  std::unique_ptr<TfmMain> w_;

  void Start() {
    w_ = std::make_unique<TfmMain>();
    w_->Sessions().Config = [this] {
      TSessionConfig config = SessionConfigFromSettings();
      config.Clock = &clock_;
      return config;
    };
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
  }
  template <class T>
  T* Child(const char* name) const {
    return w_->findChild<T*>(QLatin1StringView(name));
  }

 private slots:
  void initTestCase() {
    program_ = root_.path() + QStringLiteral("/program/");
    CopyFolder(QStringLiteral(VELMORA_PROGRAM_DIR), program_);
    MakeProgramFolder(root_, "Russian",
                      "EmulationDevice=1\r\nDeviceType=ecg\r\nDefSesTime=00:30\r\n"
                      "DefaultPassword=velmora\r\nBeepSound=beep004.wav\r\n");
    InitialiseUnits(program_ + QStringLiteral("Velmora"));
  }
  void cleanupTestCase() {
    w_.reset();
    ResetLanguage();
  }

  void wholeWorkflowFromAFreshStart() {
    Start();
    QCOMPARE(w_->PatientTV()->Model().rowCount(), 0);
    w_->AddPatient();
    Child<QLineEdit>("ENickName")->setText(QStringLiteral("Соколова"));
    Child<QLineEdit>("ESurname")->setText(QStringLiteral("Ирина"));
    Child<QLineEdit>("EAge")->setText(QStringLiteral("41"));
    Child<QSpinBox>("EAntro1")->setValue(167);
    Child<QSpinBox>("EAntro5")->setValue(61);
    Child<QRadioButton>("rbFemale")->click();

    // A monitoring examination of 00:30 on the emulated recorder.
    auto started = std::make_shared<bool>(false);
    OnNextModal([started](QWidget* modal) {
      auto* type = qobject_cast<TfmTrainingType*>(modal);
      QVERIFY(type != nullptr);
      OnNextModal([started](QWidget* modal) {
        auto* duration = qobject_cast<TfmSesDurationMon*>(modal);
        QVERIFY(duration != nullptr);
        duration->SESessionDuration->setText(QStringLiteral("00:30"));
        OnNextModal([started](QWidget* modal) {
          auto* window = qobject_cast<TfmTrainingMon*>(modal);
          QVERIFY(window != nullptr);
          QTimer::singleShot(300, window, [window, started] {
            window->sbStart->click();
            *started = true;
          });
        });
        duration->sButton1->click();
      });
      type->sButton1->click();
    });
    w_->AddSeance();
    QVERIFY(*started);
    TCourseTV* course = w_->CourseTV();
    QCOMPARE(course->Model().rowCount(), 1);
    const TSeanceData* seance = course->FocusedSeance();
    QVERIFY(seance != nullptr);
    QCOMPARE(seance->Status, QStringLiteral("1"));
    QCOMPARE(seance->DataType, 0);
    const QString seanceID = seance->ID;
    QVERIFY(QFileInfo::exists(seanceID + QStringLiteral("RR.bfd")));
    QVERIFY(QFileInfo::exists(seanceID + QStringLiteral("ECG.bfd")));
    w_->UpdateIdle();
    QCOMPARE(w_->Pages()->currentWidget(), static_cast<QWidget*>(w_->Results()));

    // The review shows the recording: beats, indices and the filled report.
    TfmSignalsview* review = w_->Review();
    QCOMPARE(review->Document().Prefix(), seanceID);
    const size_t beats = review->Document().Beats().size();
    QVERIFY2(beats > 20, qPrintable(QString::number(beats)));
    QVERIFY(!review->Document().Result().empty());
    QVERIFY(review->Document().ResultValue("IN").value_or(-1) > 0);  // the stress index
    QVERIFY(review->Document().ResultValue("AModa").value_or(-1) > 0);
    const auto* report =
        review->findChild<richtext::RichTextEditor*>(QStringLiteral("rvECGConclusion"));
    QVERIFY(report != nullptr);
    // The report is filled from the shipped template of the language.
    QVERIFY(QFileInfo::exists(LanguageFolder() + QStringLiteral("Conclusion.Russian.rtf")));
    QVERIFY2(report->toPlainText().contains(QStringLiteral("Соколова")),
             qPrintable(report->toPlainText().left(300)));

    // Edit a beat and save: the record keeps one beat less.
    review->Document().DeleteBeat(static_cast<int>(beats / 2));
    QVERIFY(review->IsModified());
    QVERIFY(review->SaveChanges(false));
    QVERIFY(!review->IsModified());

    // The dynamics of the course opens and closes.
    auto dynamicsShown = OnNextModal([](QWidget* modal) {
      QVERIFY(qobject_cast<TfmDynamics*>(modal) != nullptr);
      QTimer::singleShot(100, modal, [modal] { qobject_cast<QDialog*>(modal)->reject(); });
    });
    w_->DynamicsClick();
    QVERIFY(*dynamicsShown);

    // A restart keeps everything typed and recorded.
    w_->close();
    w_.reset();
    Start();
    QCOMPARE(w_->PatientTV()->Model().Captions(), QStringList{QStringLiteral("Соколова")});
    QCOMPARE(Child<QLineEdit>("EAge")->text(), QStringLiteral("41"));
    QCOMPARE(w_->Card()->HeightCm(), 167);
    QCOMPARE(w_->GetCurrentPatientSex(), QStringLiteral("W"));
    w_->sbPatientViewClick();
    QCOMPARE(w_->CourseTV()->Model().rowCount(), 1);
    QCOMPARE(w_->CourseTV()->FocusedSeance()->Status, QStringLiteral("1"));
    QCOMPARE(w_->Review()->Document().Beats().size(), beats - 1);

    // Delete the examination, then the participant.
    AnswerBox(QMessageBox::Yes);
    w_->DeleteSeance();
    QCOMPARE(w_->CourseTV()->Model().rowCount(), 0);
    QVERIFY(!QFileInfo::exists(seanceID));
    w_->sbPatientViewClick();
    AnswerBox(QMessageBox::Yes);
    w_->DeletePatient();
    QCOMPARE(w_->PatientTV()->Model().rowCount(), 0);
    w_->close();
    w_.reset();
    Start();
    QCOMPARE(w_->PatientTV()->Model().rowCount(), 0);
  }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
