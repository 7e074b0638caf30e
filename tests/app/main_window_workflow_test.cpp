// The main window driven as an operator drives it, offscreen, on a program folder in a
// temporary directory: the participant list and card, the password, the find dialog,
// the examination list with its results pages and notes.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "acquisition/record_file.h"
#include "app/data_tree.h"
#include "app/find_dialog.h"
#include "app/main_window.h"
#include "app/notes_page.h"
#include "app/password_dialogs.h"
#include "app/patient_card.h"
#include "app/patient_database.h"
#include "app/results_page.h"
#include "app/session_launcher.h"
#include "app/startup.h"
#include "app_test_support.h"
#include "killed_recording.h"
#include "platform/richtext/rich_text_editor.h"
#include "review/export_review.h"
#include "review/signalsview.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_type_dialog.h"
#include "storage/info_file.h"
#include "storage/lang.h"
#include "storage/program_paths.h"

using namespace velmora;
using namespace velmora::testing;

class MainWindowWorkflowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> root_;
  QString program_;
  std::unique_ptr<TfmMain> w_;

  void Start() {
    w_ = std::make_unique<TfmMain>();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
  }
  void Restart() {
    w_->close();
    w_.reset();
    Start();
  }
  QString DataPath() const { return program_ + QStringLiteral("DB/DATA/"); }
  template <class T>
  T* Child(const char* name) const {
    return w_->findChild<T*>(QLatin1StringView(name));
  }
  QLineEdit* Field(const char* name) const { return Child<QLineEdit>(name); }
  QStringList Captions() const { return w_->PatientTV()->Model().Captions(); }
  void FocusPatient(const QString& caption) {
    w_->PatientTV()->FocusRow(Captions().indexOf(caption));
  }
  // Adds participants through the window and names them.
  void AddNamed(const QStringList& names) {
    for (const QString& name : names) {
      w_->AddPatient();
      Field("ENickName")->setText(name);
    }
  }
  static QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString InfoValue(const QString& folder, const QString& name) const {
    const QStringList lines = ReadInfoFile(folder + QStringLiteral("Info.txt")).Lines;
    for (const QString& line : lines) {
      if (line.startsWith(name + u'=')) {
        return UnescapeInfoValue(line.mid(name.size() + 1));
      }
    }
    return {};
  }

 private slots:
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    program_ = MakeProgramFolder(
        *root_, "Russian", "EmulationDevice=1\r\nDeviceType=ecg\r\nDefaultPassword=velmora\r\n");
    QCOMPARE(InitialiseUnits(program_ + QStringLiteral("Velmora")), QString());
    Start();
  }
  void cleanup() {
    if (w_) {
      w_->close();
      w_.reset();
    }
    ResetLanguage();
  }

  void freshDatabaseAddsAnUnnamedParticipant() {
    QCOMPARE(w_->PatientTV()->Model().rowCount(), 0);
    QVERIFY(w_->ToggleButton()->isHidden());
    w_->AddPatient();
    QCOMPARE(Captions(), QStringList{QStringLiteral("Безымянный")});
    QCOMPARE(w_->PatientTV()->FocusedRow(), 0);
    QVERIFY(QFileInfo(DataPath() + QStringLiteral("Student0001_Безымянный")).isDir());
    QCOMPARE(Field("ENickName")->text(), QStringLiteral("Безымянный"));
    QCOMPARE(Field("ESurname")->text(), QString());
    QCOMPARE(Child<QSpinBox>("EAntro5")->text(), QStringLiteral(" "));
    QVERIFY(!w_->Card()->ModifiedMark());
    QVERIFY(!w_->ToggleButton()->isHidden());
  }

  void cardEditsAreMarkedSortedRenamedAndKept() {
    AddNamed({QStringLiteral("Борис"), QStringLiteral("анна"), QStringLiteral("Zed")});
    QCOMPARE(Captions(), (QStringList{"Zed", "Борис", "анна"}));
    // Typing a new identifier re-sorts at once; the folder follows when the card is left.
    FocusPatient(QStringLiteral("анна"));
    Field("ENickName")->clear();
    QTest::keyClicks(Field("ENickName"), QStringLiteral("Alma"));
    QCOMPARE(Captions(), (QStringList{"Alma", "Zed", "Борис"}));
    QCOMPARE(w_->PatientTV()->FocusedPatient()->Caption, QStringLiteral("Alma"));
    QVERIFY(w_->Card()->ModifiedMark());
    Field("ESurname")->setText(QStringLiteral("Петрова"));
    Child<QRadioButton>("rbFemale")->click();
    Child<QSpinBox>("EAntro1")->setValue(168);
    FocusPatient(QStringLiteral("Zed"));
    QVERIFY(!w_->Card()->ModifiedMark());
    const QString alma = DataPath() + QStringLiteral("Student0002_Alma/");
    QVERIFY(QFileInfo(alma).isDir());
    QCOMPARE(InfoValue(alma, QStringLiteral("Surname")), QStringLiteral("Петрова"));
    QCOMPARE(InfoValue(alma, QStringLiteral("Gender")), QStringLiteral("W"));
    QCOMPARE(InfoValue(alma, QStringLiteral("Antro1")), QStringLiteral("168"));

    // A hidden value written by someone else survives a save of the card.
    WriteBytes(DataPath() + QStringLiteral("Student0001_Борис/Info.txt"),
               "\xEF\xBB\xBFName=Борис\r\nAntro3_W=52\r\nAntro2=7\r\n");
    Restart();
    FocusPatient(QStringLiteral("Борис"));
    // Changing only the weight marks the participant like every other field.
    QVERIFY(!w_->Card()->ModifiedMark());
    Child<QSpinBox>("EAntro5")->setValue(80);
    QVERIFY(w_->PatientTV()->FocusedPatient() != nullptr);
    QVERIFY(w_->PatientTV()->FocusedPatient()->Modify);
    QVERIFY(w_->Card()->ModifiedMark());
    Restart();  // closing saves the card
    FocusPatient(QStringLiteral("Борис"));
    const QString boris = DataPath() + QStringLiteral("Student0001_Борис/");
    QCOMPARE(InfoValue(boris, QStringLiteral("Antro5")), QStringLiteral("80"));
    QCOMPARE(InfoValue(boris, QStringLiteral("Antro3_W")), QStringLiteral("52"));
    QCOMPARE(InfoValue(boris, QStringLiteral("Antro2")), QStringLiteral("7"));
    QCOMPARE(Child<QSpinBox>("EAntro5")->value(), 80);
    QCOMPARE(w_->Card()->WeightKg(), 80);
    QCOMPARE(w_->GetCurrentPatientSex(), QString());
    FocusPatient(QStringLiteral("Alma"));
    QCOMPARE(w_->GetCurrentPatientSex(), QStringLiteral("W"));
    QCOMPARE(Field("ESurname")->text(), QStringLiteral("Петрова"));
  }

  void aFailedSaveKeepsWhatWasTyped() {
    AddNamed({QStringLiteral("A"), QStringLiteral("B")});
    FocusPatient(QStringLiteral("A"));
    const QString a = DataPath() + QStringLiteral("Student0001_A/");
    QVERIFY(QFile::remove(a + QStringLiteral("Info.txt")));
    QVERIFY(QDir().mkpath(a + QStringLiteral("Info.txt/blocked")));  // the file cannot be written
    Field("ESurname")->setText(QStringLiteral("typed"));
    auto message = AnswerBox(QMessageBox::Ok);
    FocusPatient(QStringLiteral("B"));
    QTRY_VERIFY(!message->isEmpty());
    QVERIFY2(message->contains(a), qPrintable(*message));
    FocusPatient(QStringLiteral("A"));
    QCOMPARE(Field("ESurname")->text(), QStringLiteral("typed"));  // still in the card
    QVERIFY(w_->Card()->ModifiedMark());
    QDir(a + QStringLiteral("Info.txt")).removeRecursively();
    FocusPatient(QStringLiteral("B"));  // the next save writes it
    QCOMPARE(InfoValue(a, QStringLiteral("Surname")), QStringLiteral("typed"));
  }

  void deletingParticipantsMovesTheFocus() {
    AddNamed({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    FocusPatient(QStringLiteral("C"));
    auto no = AnswerBox(QMessageBox::No);
    w_->DeletePatient();
    QCOMPARE(*no, QStringLiteral("Участник \"C\" будет удалён. Удалить?"));
    QCOMPARE(Captions().size(), 3);
    AnswerBox(QMessageBox::Yes);
    w_->DeletePatient();  // the last one: the previous gets the focus
    QCOMPARE(Captions(), (QStringList{"A", "B"}));
    QCOMPARE(w_->PatientTV()->FocusedPatient()->Caption, QStringLiteral("B"));
    QCOMPARE(Field("ENickName")->text(), QStringLiteral("B"));
    QVERIFY(!QFileInfo::exists(DataPath() + QStringLiteral("Student0003_C")));
    FocusPatient(QStringLiteral("A"));
    AnswerBox(QMessageBox::Yes);
    w_->DeletePatient();  // the first: the next one
    QCOMPARE(w_->PatientTV()->FocusedPatient()->Caption, QStringLiteral("B"));
    AnswerBox(QMessageBox::Yes);
    w_->DeletePatient();  // the only one: no focus, an empty card
    QCOMPARE(w_->PatientTV()->FocusedRow(), -1);
    QCOMPARE(Field("ENickName")->text(), QString());
    QVERIFY(w_->ToggleButton()->isHidden());
  }

  void arrowKeysWalkTheCardFields() {
    w_->AddPatient();
    w_->SetVisiblePatientInfo(true);
    const char* order[] = {"ENickName", "ESurname",   "EAge",        "EAddress",
                           "EPhone",    "EEducation", "EOccupation", "EJob"};
    Field("ENickName")->setFocus();
    QApplication::setActiveWindow(w_.get());
    for (int i = 1; i <= 8; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1StringView(order[i % 8]));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // identifier -> place of work
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("EJob"));
    Field("ESurname")->setFocus();
    QTest::keyClick(Field("ESurname"), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ENickName"));
    w_->SetVisiblePatientInfo(false);  // the identifier alone does not move
    QTest::keyClick(Field("ENickName"), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ENickName"));
  }

  void passwordHidesAndShowsThePersonalData() {
    w_->AddPatient();
    // A default password is configured: the details start hidden, and the card says how
    // to show them.
    QVERIFY(!w_->Card()->DetailsVisible());
    QVERIFY(Child<QLabel>("lblHidden")->text().contains(QStringLiteral("пароль")));
    w_->SetVisiblePatientInfo(true);
    TfmAboutPatient* dialog = w_->AboutPatient();
    OnNextModal([dialog](QWidget*) { dialog->btnHide->click(); });
    w_->PatientInformation();
    QVERIFY(!w_->Card()->DetailsVisible());  // hiding needs no password

    // A wrong password: the message, the dialog stays; then the right one.
    auto wrong = std::make_shared<QString>();
    OnNextModal([dialog, wrong](QWidget*) {
      dialog->Password->setText(QStringLiteral("nope"));
      OnNextModal([dialog, wrong](QWidget* box) {
        *wrong = qobject_cast<QMessageBox*>(box)->text();
        Press(box, QMessageBox::Ok);
        QTimer::singleShot(0, dialog, [dialog] {
          dialog->Password->setText(QStringLiteral("velmora"));
          dialog->btnOK->click();
        });
      });
      dialog->btnOK->click();
    });
    w_->PatientInformation();
    QCOMPARE(*wrong, QStringLiteral("Неверный пароль"));
    QVERIFY(w_->Card()->DetailsVisible());
    QCOMPARE(dialog->Password->text(), QString());  // closing clears the field

    // Change the password; after a restart the new one opens the card, the old does not.
    OnNextModal([this, dialog](QWidget*) {
      OnNextModal([](QWidget* modal) {
        auto* change = qobject_cast<TfmChangePwd*>(modal);
        change->OldPswd->setText(QStringLiteral("velmora"));
        change->NewPswd->setText(QStringLiteral("новый"));
        change->ConfirmNewPswd->setText(QStringLiteral("новый"));
        change->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
      });
      dialog->btnChange->click();
      dialog->btnHide->click();
    });
    w_->PatientInformation();
    QVERIFY(!w_->Card()->DetailsVisible());
    QVERIFY(QFileInfo(program_ + QStringLiteral("Options.dat")).size() > 40);
    Restart();
    QVERIFY(!w_->Card()->DetailsVisible());  // every start, not only within one run
    QCOMPARE(w_->Password().State(), TPasswordStore::TState::Stored);
    QVERIFY(w_->Password().Check(QStringLiteral("новый")));
    QVERIFY(!w_->Password().Check(QStringLiteral("velmora")));

    // A damaged password file: nothing opens the data, and the card says why.
    WriteBytes(program_ + QStringLiteral("Options.dat"), QByteArray("\x01\x00\x02\x00", 4));
    Restart();
    QVERIFY(!w_->Card()->DetailsVisible());
    const auto* reason = Child<QLabel>("lblHidden");
    QVERIFY(reason->isVisible() && reason->text().contains(QStringLiteral("Options.dat")));
    auto damaged = std::make_shared<QString>();
    dialog = w_->AboutPatient();
    OnNextModal([dialog, damaged](QWidget*) {
      dialog->Password->setText(QString());
      OnNextModal([dialog, damaged](QWidget* box) {
        *damaged = qobject_cast<QMessageBox*>(box)->text();
        Press(box, QMessageBox::Ok);
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
      });
      dialog->btnOK->click();
    });
    QCOMPARE(w_->AboutPatient()->Execute(), -1);
    QVERIFY(damaged->contains(QStringLiteral("Options.dat")));
    QVERIFY(!w_->Card()->DetailsVisible());
  }

  // Only an installation without any password shows the details at start; a password
  // file that cannot be used keeps them hidden and tells the real reason.
  void detailsStartShownOnlyWithoutAnyPassword() {
    w_->close();
    w_.reset();
    WriteBytes(program_ + QStringLiteral("options.ini"), "EmulationDevice=1\r\nDeviceType=ecg\r\n");
    Start();
    QVERIFY(!w_->Password().Configured());
    QVERIFY(w_->Card()->DetailsVisible());
    QVERIFY(QDir().mkpath(program_ + QStringLiteral("Options.dat")));
    Restart();
    QVERIFY(!w_->Card()->DetailsVisible());
    const QString reason = Child<QLabel>("lblHidden")->text();
    QVERIFY2(reason.contains(QStringLiteral("Options.dat")) &&
                 reason.contains(QStringLiteral("папка")) && !reason.contains(u'?'),
             qPrintable(reason));
  }

  void anEmptyNewPasswordIsTakenOnlyWhenConfirmed() {
    TPasswordStore store;
    store.Load(program_ + QStringLiteral("Options.dat"), QStringLiteral("velmora"));
    TfmChangePwd change;
    auto* ok = change.findChild<QPushButton*>(QStringLiteral("btnOK"));
    auto seen = std::make_shared<QStringList>();
    OnNextModal([&change, ok, seen](QWidget*) {
      change.OldPswd->setText(QStringLiteral("velmora"));
      OnNextModal([&change, ok, seen](QWidget* box) {
        *seen << qobject_cast<QMessageBox*>(box)->text();
        Press(box, QMessageBox::No);
        QTimer::singleShot(0, &change, [&change, ok, seen] {
          *seen << QString::number(change.isVisible());  // "No": the dialog stays
          OnNextModal([seen](QWidget* box) {
            *seen << qobject_cast<QMessageBox*>(box)->text();
            Press(box, QMessageBox::Yes);
          });
          ok->click();
        });
      });
      ok->click();
    });
    QString newPwd = QStringLiteral("unchanged");
    QVERIFY(change.Execute(store, newPwd));
    QCOMPARE(seen->size(), 3);
    QVERIFY2(seen->at(0).contains(QStringLiteral("пуст")), qPrintable(seen->at(0)));
    QCOMPARE(seen->at(1), QStringLiteral("1"));
    QCOMPARE(newPwd, QString());
  }

  void findMovesTheSelectionToANameHoldingTheText() {
    AddNamed({QStringLiteral("Борис"), QStringLiteral("борщ"), QStringLiteral("Alice")});
    TPatientDatabase& db = w_->Database();
    FocusPatient(QStringLiteral("Alice"));
    QVERIFY(db.AddSeance(w_->PatientTV()->FocusedPatient()->ID, QDateTime::currentDateTime()));
    w_->sbPatientViewClick();
    QVERIFY(!w_->IsPatientListShown());
    w_->FindPatient();
    QLineEdit* text = w_->Find()->Text();
    text->setText(QStringLiteral("БОРЩ"));
    QVERIFY(w_->IsPatientListShown());  // the participant list came back
    QCOMPARE(w_->PatientTV()->FocusedPatient()->Caption, QStringLiteral("борщ"));
    QCOMPARE(Field("ENickName")->text(), QStringLiteral("борщ"));
    text->setText(QStringLiteral("орис"));  // the middle of a name
    QCOMPARE(w_->PatientTV()->FocusedPatient()->Caption, QStringLiteral("Борис"));
    QCOMPARE(Field("ENickName")->text(), QStringLiteral("Борис"));
    QVERIFY(w_->Find()->NotFound()->isHidden());
    text->setText(QStringLiteral("ориска"));  // no name holds it: said, nothing highlighted
    QVERIFY(w_->Find()->NotFound()->isVisible());
    QVERIFY(!w_->PatientTV()->selectionModel()->hasSelection());
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(!w_->Find()->isVisible());
    QCOMPARE(text->text(), QStringLiteral("ориска"));  // kept for the next time
  }

  void examinationsShowTheirPagesButtonsAndNotes() {
    w_->AddPatient();
    Field("ENickName")->setText(QStringLiteral("Вера"));
    TPatientDatabase& db = w_->Database();
    w_->SaveChanges();
    const QString patient = w_->PatientTV()->FocusedPatient()->ID;
    const auto done = db.AddSeance(patient, QDateTime(QDate(2014, 12, 31), QTime(23, 59)));
    const auto open = db.AddSeance(patient, QDateTime(QDate(2015, 1, 1), QTime(0, 0)));
    QVERIFY(done && open);
    QVERIFY(db.MarkRecorded(done->ID, 1).Written);
    for (const char* name : {"RR.bfd", "2_RR.bfd", "4_RR.bfd"}) {
      WriteBytes(done->ID + QString::fromLatin1(name), "x");
    }
    w_->sbPatientViewClick();
    QCOMPARE(Child<QLabel>("lblPatientName")->text(), QStringLiteral("Вера"));
    TCourseTV* course = w_->CourseTV();
    QCOMPARE(course->Model().rowCount(), 2);
    QCOMPARE(course->FocusedSeance()->ID, open->ID);  // newest first, focused
    QCOMPARE(course->GetCaption(course->currentIndex()),
             QStringLiteral("Обследование от 01-01-2015 00:00 [не завершено]"));
    QVERIFY(w_->Pages()->isTabVisible(1) && !w_->Pages()->isTabVisible(2));

    // Notes typed on the open examination are saved when another one is selected.
    w_->Notes()->Editor()->insertPlainText(QStringLiteral("заметка"));
    course->FocusRow(1);
    QVERIFY(QFileInfo::exists(open->ID + QStringLiteral("z.rvf")));
    QVERIFY(!w_->Pages()->isTabVisible(1) && w_->Pages()->isTabVisible(2));
    QCOMPARE(w_->Pages()->currentWidget(), w_->Results());
    TResultsPage* results = w_->Results();
    QVERIFY(results->SessionButton(0)->isVisibleTo(results));
    QVERIFY(results->SessionButton(1)->isVisibleTo(results));
    QVERIFY(!results->SessionButton(2)->isVisibleTo(results));
    QVERIFY(results->SessionButton(3)->isVisibleTo(results));
    QCOMPARE(results->SessionButton(3)->y(), results->SessionButton(1)->y() + kSessionButtonHeight);
    QVERIFY(results->SessionButton(0)->font().bold());
    QVERIFY(!QFileInfo::exists(done->ID + QStringLiteral("z.rvf")));  // nothing typed: no file
    course->FocusRow(0);
    QCOMPARE(w_->Notes()->Editor()->toPlainText(), QStringLiteral("заметка"));

    // Deleting the focused examination (confirmed) focuses the next one.
    AnswerBox(QMessageBox::Yes);
    w_->DeleteSeance();
    QCOMPARE(course->Model().rowCount(), 1);
    QCOMPARE(course->FocusedSeance()->ID, done->ID);
    QVERIFY(!QFileInfo::exists(open->ID));

    // A new identifier renames the folder; the listed examination follows.
    Field("ENickName")->setText(QStringLiteral("Вера2"));
    QVERIFY(w_->SaveChanges());
    QVERIFY(course->FocusedSeance()->ID.contains(QStringLiteral("Student0001_Вера2/")));
    QVERIFY(QFileInfo(course->FocusedSeance()->ID).isDir());
  }

  void anExaminationWithoutRecordingIsRemovedAgain() {
    auto warning = AnswerBox(QMessageBox::Ok);
    w_->AddSeance();  // no participant
    QCOMPARE(*warning, QStringLiteral("Укажите, пожалуйста, участника тестирования"));
    w_->AddPatient();
    OnNextModal([](QWidget* modal) {
      auto* type = qobject_cast<TfmTrainingType*>(modal);
      QVERIFY(type != nullptr);
      type->sButton3->click();  // cancel
    });
    w_->AddSeance();
    QVERIFY(!w_->IsPatientListShown());
    QCOMPARE(w_->CourseTV()->Model().rowCount(), 0);
    const QString patient = DataPath() + QStringLiteral("Student0001_Безымянный/");
    QCOMPARE(QDir(patient).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    auto pick = AnswerBox(QMessageBox::Ok);
    w_->StartSeance();
    QCOMPARE(*pick, QStringLiteral("Укажите, пожалуйста, тест"));
  }

  // A card filled and not yet left is written before an examination is added, so that
  // the examination's folder, its exports and a crash meanwhile all see the typed card.
  void theCardIsWrittenBeforeAnExaminationIsAdded() {
    w_->AddPatient();
    Field("ENickName")->setText(QStringLiteral("Петров"));
    Field("ESurname")->setText(QStringLiteral("Петров А.В."));
    OnNextModal([](QWidget* modal) {
      auto* type = qobject_cast<TfmTrainingType*>(modal);
      QVERIFY(type != nullptr);
      type->sButton3->click();  // cancel: the examination goes again, the card stays
    });
    w_->AddSeance();
    const QString folder = DataPath() + QStringLiteral("Student0001_Петров/");
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo::exists(DataPath() + QStringLiteral("Student0001_Безымянный/")));
    const std::optional<TParticipantRecord> stored = w_->Database().ReadCard(folder);
    QVERIFY(stored.has_value());
    QCOMPARE(stored->Surname, QStringLiteral("Петров А.В."));
  }

  // Ctrl+S writes the card at once; nothing else needs to happen first.
  void saveWritesTheCardAtOnce() {
    w_->AddPatient();
    Field("ENickName")->setText(QStringLiteral("Орлов"));
    QAction* save = w_->Actions().SaveCard;
    QCOMPARE(save->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(save->text(), QStringLiteral("Сохранить карточку участника"));
    save->trigger();
    QVERIFY(QFileInfo(DataPath() + QStringLiteral("Student0001_Орлов/")).isDir());
    QCOMPARE(Captions(), QStringList{QStringLiteral("Орлов")});
  }

  // The card is written whenever the operator leaves it: for another page, by moving the
  // focus out of it, and by closing the window; nothing else needs to happen first.
  void leavingTheCardWritesIt() {
    w_->AddPatient();
    QVERIFY(w_->Database().AddSeance(w_->PatientTV()->FocusedPatient()->ID,
                                     QDateTime(QDate(2026, 3, 1), QTime(10, 0))));
    w_->sbPatientViewClick();  // the new examination is chosen: its page is there
    QVERIFY(w_->Pages()->isTabVisible(1));
    w_->Pages()->setCurrentIndex(0);
    Field("ENickName")->setText(QStringLiteral("Петров"));
    QVERIFY(w_->Card()->ModifiedMark());
    w_->Pages()->setCurrentWidget(w_->IncompletePage());
    const QString petrov = DataPath() + QStringLiteral("Student0001_Петров/");
    QVERIFY(QFileInfo(petrov).isDir());
    QVERIFY(!w_->Card()->ModifiedMark());
    QVERIFY(w_->CourseTV()->FocusedSeance()->ID.startsWith(petrov));

    // The focus leaves the card for the list.
    w_->Pages()->setCurrentIndex(0);
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    Field("ESurname")->setFocus();
    QTRY_VERIFY(Field("ESurname")->hasFocus());
    Field("ESurname")->setText(QStringLiteral("Пётр"));
    QVERIFY(w_->Card()->ModifiedMark());
    w_->CourseTV()->setFocus();
    QTRY_VERIFY(w_->CourseTV()->hasFocus());
    QCOMPARE(InfoValue(petrov, QStringLiteral("Surname")), QStringLiteral("Пётр"));

    // Closing the window with the card still edited.
    Field("EAge")->setText(QStringLiteral("47"));
    Child<QRadioButton>("rbMale")->click();
    QVERIFY(w_->Card()->ModifiedMark());
    w_->close();
    QCOMPARE(InfoValue(petrov, QStringLiteral("Age")), QStringLiteral("47"));
    QCOMPARE(InfoValue(petrov, QStringLiteral("Gender")), QStringLiteral("M"));
  }

  // A card filled while an examination's results are open, then an export with the
  // selection unchanged: the offered file name and the EDF+ header carry the typed
  // participant, read from the saved record, never the name the card had before.
  void anExportTakesTheParticipantFromTheSavedCard() {
    w_->AddPatient();
    TPatientDatabase& db = w_->Database();
    const auto seance = db.AddSeance(w_->PatientTV()->FocusedPatient()->ID,
                                     QDateTime(QDate(2026, 3, 1), QTime(10, 5)));
    QVERIFY(seance);
    QVERIFY(RecordUntilKilled(seance->ID, QStringLiteral("Безымянный"), 50));
    QVERIFY(db.MarkRecorded(seance->ID, 0).Written);
    w_->sbPatientViewClick();
    QCOMPARE(w_->Pages()->currentWidget(), static_cast<QWidget*>(w_->Results()));
    QVERIFY(!w_->Review()->Document().Prefix().isEmpty());

    w_->Pages()->setCurrentIndex(0);
    Field("ENickName")->setText(QStringLiteral("Петров"));
    Child<QRadioButton>("rbMale")->click();
    w_->Pages()->setCurrentWidget(w_->Results());

    auto offered = std::make_shared<QString>();
    auto came = OnNextModal([offered](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog != nullptr) {
        *offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      }
      modal->close();
    });
    w_->Review()->Export(TExportFormat::EdfPlus);
    QVERIFY(*came);
    QCOMPARE(*offered, QStringLiteral("Петров_2026-03-01_10-05.edf"));

    const QString file = root_->path() + QStringLiteral("/out.edf");
    QVERIFY(w_->Review()->ExportTo(TExportFormat::EdfPlus, file));
    // "local patient identification": code, sex, birth date, name.
    const QStringList patient =
        QString::fromLatin1(ReadBytes(file).mid(8, 80)).simplified().split(u' ');
    QCOMPARE(patient.value(1), QStringLiteral("M"));
    QCOMPARE(patient.value(3), QStringLiteral("Petrov"));
  }

  // Monitorings killed with SIGKILL while recording leave record files and an
  // "Info.txt" without "Status". Such an examination is shown as interrupted with its
  // recording; its files go only after a yes to a question that names them, and only
  // once the new session's parameters are given; a new start is the monitoring again,
  // and the operator may take what was recorded as the result instead.
  void anInterruptedExaminationIsShownKeptAndOfferedAgain() {
    for (const char* name : {"ecgrec_v2.so", "device.emu"}) {
      QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/") + QLatin1StringView(name),
                  program_ + QLatin1StringView(name));
    }
    w_->AddPatient();
    Field("ENickName")->setText(QStringLiteral("Вера"));
    QVERIFY(w_->SaveChanges());
    TPatientDatabase& db = w_->Database();
    const QString patient = w_->PatientTV()->FocusedPatient()->ID;
    QStringList ids;
    for (int minute : {0, 1, 2}) {
      const auto seance = db.AddSeance(patient, QDateTime(QDate(2026, 3, 1), QTime(10, minute)));
      QVERIFY(seance);
      ids << seance->ID;
      if (minute != 2) {  // the last one from before the kind was noted
        QVERIFY(db.MarkStarted(seance->ID, 0).Written);
      }
      QVERIFY(RecordUntilKilled(seance->ID, QStringLiteral("Вера"), 100));
    }
    const QString id = ids[0];
    const QString rrFile = id + QStringLiteral("RR.bfd");
    const QString ecgFile = id + QStringLiteral("ECG.bfd");
    const QByteArray rr = ReadBytes(rrFile);
    const QByteArray ecg = ReadBytes(ecgFile);
    const auto kept = [&] { return ReadBytes(rrFile) == rr && ReadBytes(ecgFile) == ecg; };

    w_->sbPatientViewClick();
    TCourseTV* course = w_->CourseTV();
    course->FocusRow(course->Model().RowOfID(id));
    QCOMPARE(course->GetCaption(course->currentIndex()),
             QStringLiteral("Обследование от 01-03-2026 10:00 [прервано]"));
    QVERIFY(!w_->Pages()->isTabVisible(1) && w_->Pages()->isTabVisible(2));
    TResultsPage* results = w_->Results();
    QVERIFY(results->InterruptedBand()->isVisibleTo(results));
    QCOMPARE(results->RestartButton()->text(), QStringLiteral("Начать мониторинг заново"));
    QVERIFY(results->SessionButton(0)->isEnabled());
    // The review opens the recording as it is.
    QCOMPARE(w_->Review()->Document().Prefix(), id);
    QCOMPARE(
        qsizetype(w_->Review()->Document().Beats().size()),
        (rr.size() - RecordFileHeader(QStringLiteral("Вера")).size()) / qsizetype(kRecordSize));

    // No keeps everything; the question names the files.
    auto question = AnswerBox(QMessageBox::No);
    results->RestartButton()->click();
    QVERIFY(question->contains(QStringLiteral("RR.bfd")));
    QVERIFY(question->contains(QStringLiteral("ECG.bfd")));
    QVERIFY(kept());
    QCOMPARE(InfoValue(id, QStringLiteral("Status")), QString());
    QVERIFY(results->InterruptedBand()->isVisibleTo(results));

    // Yes, then the monitoring's parameters cancelled: still nothing deleted.
    auto seen = std::make_shared<QStringList>();
    const auto yesThen = [seen](bool go) {
      return [seen, go](QWidget* modal) {
        OnNextModal([seen, go](QWidget* next) {
          *seen << QString::fromLatin1(next->metaObject()->className());
          auto* duration = qobject_cast<TfmSesDurationMon*>(next);
          if (duration == nullptr) {
            next->close();
            return;
          }
          if (!go) {
            duration->sButton2->click();
            return;
          }
          // The session window (or the device's warning) follows: closed unrecorded.
          OnNextModal([seen](QWidget* window) {
            *seen << QString::fromLatin1(window->metaObject()->className());
            if (auto* monitoring = qobject_cast<TfmTrainingMon*>(window)) {
              monitoring->Timer1->stop();
            }
            window->close();
          });
          duration->sButton1->click();
        });
        Press(modal, QMessageBox::Yes);
      };
    };
    OnNextModal(yesThen(false));
    results->RestartButton()->click();
    QCOMPARE(*seen, QStringList{QStringLiteral("velmora::TfmSesDurationMon")});
    QVERIFY(kept());

    // Yes and the parameters given: the listed files go, the monitoring opens.
    seen->clear();
    OnNextModal(yesThen(true));
    results->RestartButton()->click();
    QCOMPARE(seen->value(0), QStringLiteral("velmora::TfmSesDurationMon"));
    QCOMPARE(seen->value(1), QStringLiteral("velmora::TfmTrainingMon"));
    QVERIFY(!QFileInfo::exists(rrFile) && !QFileInfo::exists(ecgFile));
    QCOMPARE(InfoValue(id, QStringLiteral("StartedDataType")), QStringLiteral("0"));
    course->FocusRow(course->Model().RowOfID(id));
    QCOMPARE(course->GetCaption(course->currentIndex()),
             QStringLiteral("Обследование от 01-03-2026 10:00 [не завершено]"));

    // The second one is taken as it is: completed as a monitoring, its files untouched.
    const QByteArray rr2 = ReadBytes(ids[1] + QStringLiteral("RR.bfd"));
    course->FocusRow(course->Model().RowOfID(ids[1]));
    results->MarkCompletedButton()->click();
    QCOMPARE(InfoValue(ids[1], QStringLiteral("Status")), QStringLiteral("1"));
    QCOMPARE(InfoValue(ids[1], QStringLiteral("DataType")), QStringLiteral("0"));
    QCOMPARE(course->FocusedSeance()->ID, ids[1]);
    QCOMPARE(course->GetCaption(course->currentIndex()),
             QStringLiteral("Обследование от 01-03-2026 10:01"));
    QVERIFY(!results->InterruptedBand()->isVisibleTo(results));
    QCOMPARE(ReadBytes(ids[1] + QStringLiteral("RR.bfd")), rr2);

    // The third does not tell its kind: the operator chooses it; cancelling keeps all.
    const QByteArray rr3 = ReadBytes(ids[2] + QStringLiteral("RR.bfd"));
    course->FocusRow(course->Model().RowOfID(ids[2]));
    QCOMPARE(results->RestartButton()->text(), QStringLiteral("Начать заново..."));
    auto type = OnNextModal([](QWidget* modal) {
      qobject_cast<TfmTrainingType*>(modal)->sButton3->click();  // cancel
    });
    results->RestartButton()->click();
    QVERIFY(*type);
    QCOMPARE(ReadBytes(ids[2] + QStringLiteral("RR.bfd")), rr3);
    QVERIFY(QFileInfo::exists(ids[2] + QStringLiteral("ECG.bfd")));
  }

  // The program folder as the build lays it for the pulse sensor: its driver and its
  // emulation file beside the program. Monitoring starts without a duration dialog and
  // ends by itself after 301 beats, the examination marked recorded.
  void thePulseSensorRecordsMonitoringFromTheMainWindow() {
    for (const char* name : {"pulsor.so", "device_mini.emu"}) {
      QVERIFY(QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/") + QLatin1StringView(name),
                          program_ + QLatin1StringView(name)));
    }
    WriteBytes(program_ + QStringLiteral("options.ini"),
               "EmulationDevice=1\r\nDeviceType=mini\r\n");
    Restart();
    TTestClock clock;
    w_->Sessions().Config = [&clock] {
      TSessionConfig config = SessionConfigFromSettings();
      config.Clock = &clock;
      return config;
    };
    w_->AddPatient();
    auto seen = std::make_shared<QStringList>();
    OnNextModal([seen, &clock](QWidget* modal) {
      OnNextModal([seen, &clock](QWidget* next) {
        *seen << QString::fromLatin1(next->metaObject()->className());
        // One monitoring window for every source: the pulse sensor gives it the beats panel.
        auto* window = qobject_cast<TfmTrainingMon*>(next);
        if (window != nullptr) {
          *seen << window->objectName();
        }
        if (window == nullptr) {
          if (auto* box = qobject_cast<QMessageBox*>(next)) {
            *seen << box->text();
          }
          next->close();
          return;
        }
        window->Timer1->stop();
        window->ShowDeviceWarning = [seen](const QString& text) { *seen << text; };
        window->sbStart->click();
        for (int tick = 0; window->isVisible() && tick < 10000; ++tick) {
          clock.Now += 100;
          window->Tick();
        }
        if (window->isVisible()) {
          *seen << QStringLiteral("still open");
          window->close();
        }
      });
      qobject_cast<TfmTrainingType*>(modal)->sButton1->click();
    });
    w_->AddSeance();
    QCOMPARE(*seen, (QStringList{QStringLiteral("velmora::TfmTrainingMon"),
                                 QStringLiteral("fmTrainingMonMini")}));
    QCOMPARE(w_->CourseTV()->Model().rowCount(), 1);
    const TSeanceData* seance = w_->CourseTV()->FocusedSeance();
    QVERIFY(seance != nullptr);
    QCOMPARE(seance->Status, QStringLiteral("1"));
    const RecordViewPtr rr(MapRecordFile(seance->ID + QStringLiteral("RR.bfd")));
    QVERIFY(rr);
    QCOMPARE(rr->Count, std::size_t{301});
    QVERIFY(!QFileInfo::exists(seance->ID + QStringLiteral("ECG.bfd")));
  }
};

QTEST_MAIN(MainWindowWorkflowTest)
#include "main_window_workflow_test.moc"
