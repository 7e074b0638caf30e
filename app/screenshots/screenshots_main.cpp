// velmora-screens: runs the program's main window from a program folder through the
// operator's workflow (participants, a monitoring examination recorded on the emulated
// recorder, its review, notes, dialogs, an RR import) and saves a picture of every window on the
// way.
//   velmora-screens <program folder> <output folder> <width> <height>
// The language is the program folder's own ("Language/language.ini").

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "app/data_tree.h"
#include "app/find_dialog.h"
#include "app/form_container.h"
#include "app/help_window.h"
#include "app/import_rr_dialog.h"
#include "app/main_window.h"
#include "app/notes_page.h"
#include "app/password_dialogs.h"
#include "app/patient_card.h"
#include "app/patient_database.h"
#include "app/results_page.h"
#include "app/screenshots/fast_clock.h"
#include "app/session_launcher.h"
#include "app/settings_dialogs.h"
#include "app/settings_menu.h"
#include "app/startup.h"
#include "examination/examination_layout.h"
#include "examination/examination_status.h"
#include "examination/recording_beats.h"
#include "platform/richtext/rich_text_editor.h"
#include "review/signalsview.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_type_dialog.h"
#include "storage/lang.h"
#include "storage/language_loader.h"
#include "storage/program_paths.h"
#include "storage/settings.h"

using namespace velmora;

namespace {

QString g_out;
QSize g_size;
TfmMain* g_main = nullptr;

void Save(QWidget* w, const QString& name) {
  // Let the list transition finish: its frames cover the lists while it plays.
  QElapsedTimer wait;
  wait.start();
  while (g_main != nullptr && g_main->FormContainer()->IsAnimating() && wait.elapsed() < 2000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QApplication::processEvents();
  const QString file = g_out + u'/' + name + QStringLiteral(".png");
  if (!w->grab().save(file)) {
    std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
  }
}

// Runs `act` on the next modal window.
void OnNextModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      QTimer::singleShot(300, modal, [act, modal] { act(modal); });
    }
  });
  timer->start();
}

// Five minutes of beats with a breathing wave (12 per minute), a slower wave and some
// scatter, as a table with beat times, and a list whose fourth line is mistyped.
void WriteSampleIntervals(const QString& good, const QString& bad) {
  QByteArray table = "Time (s),RR (ms)\n";
  double time = 0;
  unsigned noise = 12345;
  for (int i = 0; time < 300; ++i) {
    noise = noise * 1103515245u + 12345u;
    const double scatter = static_cast<double>((noise >> 16) % 61) - 30;
    const double rr =
        860 + 45 * std::sin(time * 2 * M_PI / 5) + 30 * std::sin(time * 2 * M_PI / 11) + scatter;
    time += rr / 1000;
    table += QByteArray::number(time, 'f', 3) + ',' + QByteArray::number(std::lround(rr)) + '\n';
  }
  QFile out(good);
  if (out.open(QIODevice::WriteOnly)) {
    out.write(table);
  }
  QFile list(bad);
  if (list.open(QIODevice::WriteOnly)) {
    list.write("# RR, ms\n812\n790\n8l0\n805\n");
  }
}

void Shoot(QDialog* dialog, const QString& name) {
  dialog->show();
  dialog->adjustSize();
  Save(dialog, name);
  dialog->hide();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "usage: velmora-screens <program folder> <output> <width> <height>\n");
    return 2;
  }
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
  const QString program = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
  g_out = QString::fromLocal8Bit(argv[2]);
  g_size = QSize(QString::fromLatin1(argv[3]).toInt(), QString::fromLatin1(argv[4]).toInt());
  QDir().mkpath(g_out);
  InitialiseUnits(program + QStringLiteral("Velmora"));
  const bool english = LanguageName() == QStringLiteral("English");

  TFastClock clock;
  TfmMain w;
  g_main = &w;
  w.Sessions().Config = [&clock] {
    TSessionConfig config = SessionConfigFromSettings();
    config.Clock = &clock;
    return config;
  };
  w.setWindowState(Qt::WindowNoState);
  w.resize(g_size);
  w.show();
  QApplication::processEvents();

  // Participants as an operator would type them.
  const QStringList names =
      english ? QStringList{"Baker", "Carter", "Ellis", "Morgan", "Walsh"}
              : QStringList{"Баранова", "Васильев", "Егорова", "Морозов", "Соколова"};
  for (const QString& name : names) {
    w.AddPatient();
    w.Card()->IdentifierField()->setText(name);
  }
  w.PatientTV()->FocusRow(w.PatientTV()->Model().Captions().indexOf(names.last()));
  auto field = [&w](const char* name) { return w.findChild<QLineEdit*>(QLatin1StringView(name)); };
  field("ESurname")->setText(english ? QStringLiteral("Irene") : QStringLiteral("Ирина"));
  field("EAge")->setText(QStringLiteral("41"));
  field("EAddress")
      ->setText(english ? QStringLiteral("12 Mill Lane") : QStringLiteral("ул. Мельничная, 12"));
  field("EPhone")->setText(QStringLiteral("+7 900 123-45-67"));
  field("EEducation")->setText(english ? QStringLiteral("university") : QStringLiteral("высшее"));
  field("EOccupation")->setText(english ? QStringLiteral("teacher") : QStringLiteral("учитель"));
  field("EJob")->setText(english ? QStringLiteral("School 5") : QStringLiteral("школа № 5"));
  w.findChild<QRadioButton*>(QStringLiteral("rbFemale"))->click();
  w.findChild<QSpinBox*>(QStringLiteral("EAntro1"))->setValue(167);
  w.findChild<QSpinBox*>(QStringLiteral("EAntro5"))->setValue(61);
  w.SaveChanges();
  // A password is configured: the details start hidden until it is typed.
  Save(&w, QStringLiteral("00-card-hidden"));
  w.SetVisiblePatientInfo(true);
  Save(&w, QStringLiteral("01-participants"));

  // The dialogs of the card and the list.
  Shoot(w.AboutPatient(), QStringLiteral("02-password"));
  Shoot(w.findChild<TfmChangePwd*>(), QStringLiteral("03-change-password"));
  w.Find()->Text()->setText(english ? QStringLiteral("mor") : QStringLiteral("мор"));
  Shoot(w.Find(), QStringLiteral("04-find"));
  w.Find()->Text()->setText(QStringLiteral("xyz"));
  Shoot(w.Find(), QStringLiteral("04b-find-not-found"));

  // The manual in the program's own help window, at the beat-editing section.
  w.OpenHelp();
  if (auto* help = w.findChild<THelpWindow*>()) {
    help->resize(g_size * 0.8);
    help->ShowSection(QStringLiteral("beat-editing"));
    Save(help, QStringLiteral("04c-help"));
    help->hide();
  }
  Save(&w, QStringLiteral("04c-find-no-highlight"));
  w.PatientTV()->FocusRow(w.PatientTV()->Model().Captions().indexOf(names.last()));

  // A monitoring examination on the emulated recorder, with the dialogs on the way.
  OnNextModal([](QWidget* modal) {
    Save(modal, QStringLiteral("05-session-type"));
    OnNextModal([](QWidget* modal) {
      auto* duration = qobject_cast<TfmSesDurationMon*>(modal);
      duration->SESessionDuration->setText(QStringLiteral("00:30"));
      Save(modal, QStringLiteral("06-monitoring-length"));
      OnNextModal([](QWidget* modal) {
        auto* window = qobject_cast<TfmTrainingMon*>(modal);
        window->resize(g_size);
        window->sbStart->click();
        // Four fifths into a 5-s sweep (the clock runs ten times fast), so the picture
        // shows a screenful of ECG rather than a sweep that just began.
        QTimer::singleShot(1400, window,
                           [window] { Save(window, QStringLiteral("07-monitoring")); });
      });
      duration->sButton1->click();
    });
    qobject_cast<TfmTrainingType*>(modal)->sButton1->click();
  });
  w.AddSeance();
  QApplication::processEvents();
  Save(&w, QStringLiteral("08-review"));
  w.Results()->Pages()->setCurrentIndex(1);
  w.Notes()->Editor()->insertPlainText(
      english ? QStringLiteral("Calm breathing; the participant slept badly the night before.")
              : QStringLiteral("Дыхание спокойное; накануне участница плохо спала."));
  Save(&w, QStringLiteral("09-notes"));
  w.Results()->Pages()->setCurrentIndex(0);

  // An examination not started yet.
  auto* db = &w.Database();
  db->AddSeance(w.PatientTV()->FocusedPatient()->ID, QDateTime::currentDateTime().addSecs(60));
  w.sbPatientViewClick();
  w.sbPatientViewClick();
  w.CourseTV()->FocusRow(0);
  w.Pages()->setCurrentWidget(w.IncompletePage());
  Save(&w, QStringLiteral("10-incomplete"));
  w.Pages()->setCurrentIndex(0);
  Save(&w, QStringLiteral("11-examination-card"));

  // The dynamics window, on a finished course of six sessions in which the rhythm slows
  // and its variability grows, as training is meant to make it.
  w.CourseTV()->FocusRow(1);
  const QString monitoring = w.CourseTV()->FocusedSeance()->ID;
  QString courseId;
  if (const auto course = db->AddSeance(w.PatientTV()->FocusedPatient()->ID,
                                        QDateTime::currentDateTime().addDays(-14))) {
    for (int stage = 1; stage <= kExaminationStages; ++stage) {
      TRRList beats;
      double time = 500.0;
      for (int i = 0; time < 300000.0; ++i) {
        const double t = time / 1000.0;
        const double swing = 18.0 + 9.0 * stage;
        const double rr = 760.0 + 14.0 * stage + swing * std::sin(2 * std::numbers::pi * 0.1 * t) +
                          12.0 * std::sin(2 * std::numbers::pi * 0.27 * t + stage) +
                          8.0 * std::sin(0.37 * i * i);
        beats.push_back({time, false, false, 0});
        time += rr;
      }
      std::string error;
      SaveRecordingBeats(StagePrefix(course->ID.toStdString(), stage), beats, "", error);
    }
    db->MarkRecorded(course->ID, KindCode(TExaminationKind::Training));
    courseId = course->ID;
    w.sbPatientViewClick();
    w.sbPatientViewClick();
  }
  w.CourseTV()->FocusRow(w.CourseTV()->Model().RowOfID(courseId));
  OnNextModal([](QWidget* modal) {
    modal->resize(g_size);
    QTimer::singleShot(300, modal, [modal] {
      Save(modal, QStringLiteral("12-dynamics"));
      qobject_cast<QDialog*>(modal)->reject();
    });
  });
  w.DynamicsClick();
  w.CourseTV()->FocusRow(w.CourseTV()->Model().RowOfID(monitoring));

  // An interrupted monitoring: the recording above copied into a new examination that
  // noted its start but has no "Status", as a killed session leaves it; then the question
  // a new start asks before deleting anything (answered No).
  {
    const QString recorded = w.CourseTV()->FocusedSeance()->ID;
    const auto added = db->AddSeance(w.PatientTV()->FocusedPatient()->ID,
                                     QDateTime::currentDateTime().addSecs(120));
    if (added) {
      db->MarkStarted(added->ID, 0);
      for (const QString name : {QLatin1String(kRRRecordName), QLatin1String(kEcgRecordName)}) {
        QFile::copy(recorded + name, added->ID + name);
      }
      w.sbPatientViewClick();
      w.sbPatientViewClick();
      w.CourseTV()->FocusRow(w.CourseTV()->Model().RowOfID(added->ID));
      Save(&w, QStringLiteral("18-interrupted"));
      OnNextModal([](QWidget* modal) {
        Save(modal, QStringLiteral("19-restart-question"));
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
          box->button(QMessageBox::No)->click();
        }
      });
      w.Results()->RestartButton()->click();
    }
  }

  // RR intervals imported from a file: the dialog with a good file and with a bad one,
  // then the new examination's review.
  QTemporaryDir files;
  const QString good = files.filePath(QStringLiteral("holter-export.csv"));
  const QString bad = files.filePath(QStringLiteral("rr-list.txt"));
  WriteSampleIntervals(good, bad);
  // A long file: the progress window while it is read.
  const QString longFile = files.filePath(QStringLiteral("long.txt"));
  {
    QFile out(longFile);
    if (out.open(QIODevice::WriteOnly)) {
      out.write(QByteArray("800\n820\n").repeated(1'000'000));
    }
  }
  OnNextModal([good, bad, longFile](QWidget* modal) {
    auto* dialog = qobject_cast<TfmImportRR*>(modal);
    QTimer::singleShot(600, dialog, [dialog] {
      if (auto* progress = dialog->findChild<QProgressDialog*>()) {
        Save(progress, QStringLiteral("13b-import-rr-progress"));
      }
    });
    // Qt's own file dialog, in the program's language.
    QTimer::singleShot(800, dialog, [] {
      if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        Save(files, QStringLiteral("13c-import-file-dialog"));
        files->reject();
      }
    });
    dialog->btnBrowse->click();
    dialog->OpenFile(longFile);
    dialog->OpenFile(bad);
    Save(dialog, QStringLiteral("14-import-rr-error"));
    dialog->OpenFile(good);
    QTimer::singleShot(300, dialog, [dialog] {
      Save(dialog, QStringLiteral("13-import-rr"));
      dialog->btnOK->click();
    });
  });
  w.ImportRR();
  Save(&w, QStringLiteral("15-imported-review"));
  // Its standard indices, once computed (off the GUI thread).
  if (auto* tabs = w.Review()->findChild<QTabWidget*>(QStringLiteral("sPageControl1"))) {
    tabs->setCurrentWidget(w.Review()->findChild<QWidget*>(QStringLiteral("tsStandard")));
    QElapsedTimer wait;
    wait.start();
    QLabel* busy = w.Review()->findChild<QLabel*>(QStringLiteral("lblStdBusy"));
    do {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (busy != nullptr && busy->isVisible() && wait.elapsed() < 10000);
    Save(&w, QStringLiteral("17-standard-indices"));
    tabs->setCurrentIndex(0);
  }

  // The settings menu's dialogs.
  OnNextModal([](QWidget* modal) {
    Save(modal, QStringLiteral("20-language"));
    qobject_cast<QDialog*>(modal)->reject();
  });
  w.LanguageDialog()->Execute(LanguageChoices(OfferedLanguages(ProgramPaths().ProgramFolder)),
                              LanguageName());
  OnNextModal([](QWidget* modal) {
    Save(modal, QStringLiteral("21-device"));
    qobject_cast<QDialog*>(modal)->reject();
  });
  w.DeviceDialog()->Execute(WiredDeviceEntries(), DeviceChoiceOf(Settings()));

  // The pulse sensor configured: monitoring starts without a duration dialog on the
  // emulated sensor; pictured while recording, then closed (the short recording stays).
  TSettings pulse = Settings();
  pulse.DeviceType = TDeviceModel::PulseSensor;
  SetSettings(pulse);
  w.sbPatientViewClick();
  OnNextModal([](QWidget* modal) {
    OnNextModal([](QWidget* modal) {
      auto* window = qobject_cast<TfmTrainingMon*>(modal);
      if (window == nullptr) {
        Save(modal, QStringLiteral("16-pulse-monitoring"));  // what went wrong, pictured
        modal->close();
        return;
      }
      window->resize(g_size);
      window->sbStart->click();
      QTimer::singleShot(3000, window, [window] {
        Save(window, QStringLiteral("16-pulse-monitoring"));
        window->close();
      });
    });
    qobject_cast<TfmTrainingType*>(modal)->sButton1->click();
  });
  w.AddSeance();
  w.close();
  g_main = nullptr;
  return 0;
}
