// The whole workflow on the real main window, offscreen, from a fresh program folder:
// a participant, a monitoring examination recorded on the emulated recorder (on a fast
// clock), its review with beats, indices and report, a beat edit saved, the dynamics,
// a restart that keeps everything, and the deletions. Then a biofeedback training course
// of six sessions on the same emulated recorder, its clock stepped by the test, from the
// type dialog to the dynamics of the six sessions.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <vector>

#include "acquisition/record_file.h"
#include "app/data_tree.h"
#include "app/main_window.h"
#include "app/patient_card.h"
#include "app/results_page.h"
#include "app/screenshots/fast_clock.h"
#include "app/session_launcher.h"
#include "app/startup.h"
#include "app_test_support.h"
#include "examination/examination_layout.h"
#include "platform/charts/draggable_line.h"
#include "platform/richtext/rich_text_editor.h"
#include "review/dynamics_model.h"
#include "review/dynamics_window.h"
#include "review/signalsview.h"
#include "sessions/core/training_common.h"
#include "sessions/ses_duration_dialog.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_type_dialog.h"
#include "sessions/training_window.h"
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

// Runs `drive` on a modal window; when it failed the window is closed, so that the
// command that opened it returns and the failure is reported instead of a hang.
template <class Window>
std::shared_ptr<bool> DriveNextModal(std::function<void(Window&)> drive) {
  return OnNextModal([drive](QWidget* modal) {
    auto* window = qobject_cast<Window*>(modal);
    if (window != nullptr) {
      drive(*window);
    } else {
      QTest::qFail(qPrintable(QStringLiteral("unexpected modal window ") + modal->objectName()),
                   __FILE__, __LINE__);
    }
    if (QTest::currentTestFailed() && modal->isVisible()) {
      modal->close();
    }
  });
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  TFastClock fast_;
  TTestClock stepped_;
  const TMonotonicClock* clock_ = &fast_;
  std::unique_ptr<TfmMain> w_;

  void Start() {
    w_ = std::make_unique<TfmMain>();
    w_->Sessions().Config = [this] {
      TSessionConfig config = SessionConfigFromSettings();
      config.Clock = clock_;
      return config;
    };
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
  }
  template <class T>
  T* Child(const char* name) const {
    return w_->findChild<T*>(QLatin1StringView(name));
  }

  // One read tick after `ms` of device time.
  void Step(TfmTraining& window, int ms) {
    stepped_.Now += ms;
    window.Tick();
  }

  // The six sessions as an operator runs them: start, the countdown from 5, three
  // minutes recorded, the message between two sessions (closed by its button or by
  // itself after 5 s). `thresholds` gets the threshold each session begins with.
  void RunCourse(TfmTraining& window, float level, std::vector<float>& thresholds) {
    window.Timer1->stop();
    QString warning;
    window.ShowDeviceWarning = [&warning](const QString& text) { warning = text; };
    const QString folder = window.Course()->Setup.SID;
    QCOMPARE(window.Course()->Setup.Level, level);
    QCOMPARE(window.Course()->Setup.MaxTime, 180);
    for (int n = 1; n <= 6; ++n) {
      QCOMPARE(window.sLabelFX11->text(), SessionCaption(n, 0));
      thresholds.push_back(window.Course()->ThresholdRR);
      // From the second session on the participant sees the flower against the
      // threshold of the session before.
      QCOMPARE(window.PageControl1->isTabVisible(1), n > 1);
      QCOMPARE(window.ChartThreshRR1->IsVisible(), n > 1);
      if (n > 1) {
        QCOMPARE(window.ChartThreshRR1->Value(), double(window.Course()->ThresholdRR));
      }
      QVERIFY(!QFileInfo::exists(StagePrefix(folder, n) + QStringLiteral("RR.bfd")));

      window.sbStart->click();
      window.Timer2->stop();
      QCOMPARE(window.sbStart->text(), QStringLiteral("5"));
      for (const char* shown : {"4", "3", "2", "1"}) {
        Step(window, 1000);
        window.CountdownTick();
        QCOMPARE(window.sbStart->text(), QLatin1String(shown));
        QVERIFY(!window.IsRecorded);
      }
      Step(window, 1000);
      window.CountdownTick();
      QVERIFY(window.IsRecorded);
      QCOMPARE(window.sbStart->text(), TrainingTexts().BtnStart2);

      int steps = 0;
      while (window.isVisible() && !window.Message->IsVisible && ++steps < 400) {
        Step(window, 500);
      }
      QVERIFY2(steps >= 360 && steps <= 362, qPrintable(QString::number(steps)));
      if (n == 1) {
        QVERIFY(window.Course()->ThresholdRR > 300);  // set 15 s into the first session
      }
      QVERIFY2(warning.isEmpty() && window.NoticeText().isEmpty(),
               qPrintable(warning + window.NoticeText()));
      if (n == 6) {
        QVERIFY(!window.isVisible());  // the sixth closes the window, no message
        QVERIFY(!window.Message->IsVisible);
        break;
      }
      QVERIFY(window.Message->isVisible());
      QCOMPARE(window.Message->L2->text(),
               QStringLiteral("Это окно будет автоматически закрыто через 5 сек."));
      Step(window, 2000);  // nothing is read while the message shows
      QVERIFY(!QFileInfo::exists(StagePrefix(folder, n + 1) + QStringLiteral("RR.bfd")));
      if (n % 2 == 1) {
        window.Message->sButton1->click();
      } else {
        for (int s = 0; s < 5; ++s) {
          window.Message->CountdownStep();
        }
      }
      QVERIFY(!window.Message->IsVisible);
      QVERIFY(!window.Message->isVisible());
      Step(window, 500);
      QVERIFY(!window.IsRecorded);
    }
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
    QCOMPARE(w_->Pages()->currentWidget(), static_cast<QWidget*>(w_->Results()));

    // The review shows the recording: beats, indices and the filled report.
    TfmSignalsview* review = w_->Review();
    QCOMPARE(review->Document().Prefix(), seanceID);
    const size_t beats = review->Document().Beats().size();
    QVERIFY2(beats > 20, qPrintable(QString::number(beats)));
    QVERIFY(!review->Document().Result().TooShort);
    QVERIFY(review->Document().ResultValue("IN").value_or(-1) > 0);  // the stress index
    QVERIFY(review->Document().ResultValue("AModa").value_or(-1) > 0);
    const auto* report =
        review->findChild<richtext::RichTextEditor*>(QStringLiteral("rvECGConclusion"));
    QVERIFY(report != nullptr);
    // The report is filled from the shipped template of the language.
    QVERIFY(QFileInfo::exists(LanguageFolder() + QStringLiteral("Conclusion.Russian.rtf")));
    QVERIFY2(report->toPlainText().contains(QStringLiteral("Соколова")),
             qPrintable(report->toPlainText().left(300)));
    // A password is configured, so the card started hidden: the report names the
    // participant but shows none of the hidden details until the card shows them.
    const QRegularExpression age(QStringLiteral("Возраст, лет\\s*41"));
    const QString body = QStringLiteral("167 / 61");
    QVERIFY(!w_->Card()->DetailsVisible());
    QVERIFY(!report->toPlainText().contains(age));
    QVERIFY(!report->toPlainText().contains(body));
    w_->SetVisiblePatientInfo(true);
    QVERIFY2(report->toPlainText().contains(age) && report->toPlainText().contains(body),
             qPrintable(report->toPlainText().left(400)));
    w_->SetVisiblePatientInfo(false);
    QVERIFY(!report->toPlainText().contains(age));
    QVERIFY(!report->toPlainText().contains(body));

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

  // A training course of six sessions from the main window. The read loop and the
  // countdown run on the test's clock (their timers stopped), so no step depends on
  // how fast this machine is.
  void trainingCourseFromTheMainWindow() {
    clock_ = &stepped_;
    Start();
    w_->AddPatient();
    Child<QLineEdit>("ENickName")->setText(QStringLiteral("Лебедев"));
    Child<QLineEdit>("EAge")->setText(QStringLiteral("35"));

    constexpr float kLevel = 0.5f;  // "Стандартный"
    std::vector<float> thresholds;  // at the start of each session
    auto typed = DriveNextModal<TfmTrainingType>([&](TfmTrainingType& type) {
      DriveNextModal<TfmSesDuration>([&](TfmSesDuration& duration) {
        duration.cbLevel->setCurrentIndex(duration.cbLevel->findData(kLevel));
        QCOMPARE(duration.ChosenTime(), QStringLiteral("03:00"));
        DriveNextModal<TfmTraining>(
            [&](TfmTraining& window) { RunCourse(window, kLevel, thresholds); });
        duration.sButton1->click();
      });
      type.sButton2->click();
    });
    w_->AddSeance();
    QVERIFY(*typed);
    if (QTest::currentTestFailed()) {
      return;  // reported in the session window
    }
    QCOMPARE(thresholds.size(), size_t{6});

    // The course is recorded: one examination of the training kind, twelve records.
    TCourseTV* tree = w_->CourseTV();
    QCOMPARE(tree->Model().rowCount(), 1);
    const TSeanceData* seance = tree->FocusedSeance();
    QVERIFY(seance != nullptr);
    QCOMPARE(seance->Status, QStringLiteral("1"));
    QCOMPARE(seance->DataType, 1);
    const QString folder = seance->ID;
    QVERIFY(!tree->Model()
                 .data(tree->Model().index(0, 0), Qt::DisplayRole)
                 .toString()
                 .contains(QStringLiteral("не завершено")));
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.bfd")}, QDir::Files).size(), 12);
    for (int n = 1; n <= 6; ++n) {
      const QString prefix = StagePrefix(folder, n);
      const std::vector<TRecordPair> rr = Records(prefix + QStringLiteral("RR.bfd"));
      const std::vector<TRecordPair> ecg = Records(prefix + QStringLiteral("ECG.bfd"));
      // Each session recorded its whole three minutes, from its own zero.
      QVERIFY2(rr.size() > 120, qPrintable(prefix + QString::number(rr.size())));
      QVERIFY(rr.back().Time > 175 && rr.back().Time <= 180);
      QVERIFY2(ecg.size() > 89000, qPrintable(prefix + QString::number(ecg.size())));
      QVERIFY(ecg.front().Time < 0.01f && ecg.back().Time <= 180);
      // The threshold of session n came from the beats recorded in session n - 1.
      if (n < 6) {
        std::vector<float> values;
        for (const TRecordPair& beat : rr) {
          values.push_back(beat.Value);
        }
        const float expected = TrimmedMeanRR(values) * (1 + 0.03f * kLevel);
        QVERIFY2(std::abs(thresholds[n] - expected) < 0.01f,
                 qPrintable(QStringLiteral("session %1: %2, expected %3")
                                .arg(n + 1)
                                .arg(thresholds[n])
                                .arg(expected)));
      }
    }

    // The results show the six sessions; the fourth opens in the review.
    QCOMPARE(w_->Pages()->currentWidget(), static_cast<QWidget*>(w_->Results()));
    for (int i = 0; i < 6; ++i) {
      QVERIFY(w_->Results()->SessionButton(i)->isVisible());
      QVERIFY(w_->Results()->SessionButton(i)->isEnabled());
    }
    w_->Results()->SessionButton(3)->click();
    QCOMPARE(w_->Review()->Document().Prefix(), folder + QStringLiteral("4_"));
    QVERIFY(w_->Review()->Document().Beats().size() > 120);
    QVERIFY(w_->Review()->Document().ResultValue("IN").value_or(-1) > 0);

    // The dynamics chart every index over the six sessions.
    auto dynamicsShown = DriveNextModal<TfmDynamics>([](TfmDynamics& dynamics) {
      for (const auto& chart : dynamics.Charts()) {
        for (const std::vector<QPointF>& points : {chart->LeftPoints(), chart->RightPoints()}) {
          QCOMPARE(points.size(), size_t{6});
          for (int s = 0; s < 6; ++s) {
            QCOMPARE(points[s].x(), s + 1.0);
            QVERIFY(points[s].y() > 0);
          }
        }
      }
      QVERIFY(dynamics.Notice().isEmpty());
      QVERIFY(dynamics.Editor()->toPlainText().contains(QStringLiteral("Лебедев")));
      dynamics.reject();
    });
    w_->Results()->DynamicsButton()->click();
    QVERIFY(*dynamicsShown);

    // After a restart the course is still there, with its six sessions.
    w_->close();
    w_.reset();
    Start();
    w_->sbPatientViewClick();
    QCOMPARE(w_->CourseTV()->FocusedSeance()->DataType, 1);
    QVERIFY(w_->Results()->SessionButton(5)->isVisible());
  }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
