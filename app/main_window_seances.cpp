// The main window's examinations: adding, starting and deleting them, the results pages
// that follow the selected examination, its session buttons and its notes.

#include <QDateTime>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>

#include "app/data_tree.h"
#include "app/import_rr_dialog.h"
#include "app/main_window.h"
#include "app/notes_page.h"
#include "app/patient_card.h"
#include "app/patient_database.h"
#include "app/results_page.h"
#include "app/session_buttons.h"
#include "app/session_launcher.h"
#include "platform/richtext/rich_text_editor.h"
#include "review/dynamics_window.h"
#include "review/signalsview.h"
#include "storage/lang.h"

namespace velmora {

void TfmMain::UpdateIdle() {
  sbPatientView->setVisible(PatientTV_->Model().rowCount() > 0 && PatientTV_->FocusedRow() >= 0);
  actions_.ImportRR->setEnabled(PatientTV_->FocusedPatient() != nullptr);
  const TSeanceData* seance = IsPatientListShown() ? nullptr : CourseTV_->FocusedSeance();
  const bool completed = seance != nullptr && seance->Status == QStringLiteral("1");
  PageControl1->setTabVisible(1, seance != nullptr && !completed);
  PageControl1->setTabVisible(2, completed);
  if (completed && resultsTag_) {
    PageControl1->setCurrentWidget(tsResultsRR);
    resultsTag_ = false;
  }
}

bool TfmMain::SaveRVEChanges(const TSeanceData* seance) {
  if (seance == nullptr) {
    return true;
  }
  if (Notes()->SaveIfModified(seance->ID)) {
    return true;
  }
  ShowError(LangText(u"mf.msg.savenotes",
                     QStringLiteral("Заметки не удалось сохранить в папке\n%1\nПричина: %2.\n"
                                    "Текст остаётся в редакторе."))
                .arg(seance->ID, FolderWriteProblem(seance->ID)));
  return false;
}

void TfmMain::OnSeanceFocusChanged(int row, int previousRow) {
  if (previousRow >= 0 && previousRow != row) {
    SaveRVEChanges(CourseTV_->Model().Seance(previousRow));
    ReviewSaveChanges();
  }
  SessionButtonClick(0);
  const TSeanceData* seance = CourseTV_->Model().Seance(row);
  if (!Notes()->Editor()->isModified() || seance == nullptr) {
    Notes()->Load(seance != nullptr ? seance->ID : QString());
  }
  UpdateIdle();
}

void TfmMain::RefocusSeance() {
  const int row = CourseTV_->FocusedRow();
  if (row < 0) {
    return;
  }
  CourseTV_->FocusRow(-1);
  CourseTV_->FocusRow(row);
}

void TfmMain::SessionButtonClick(int button) {
  ReviewSaveChanges();
  resultsTag_ = true;
  chosenSession_ = button;
  const TSeanceData* seance = IsPatientListShown() ? nullptr : CourseTV_->FocusedSeance();
  if (seance == nullptr) {
    tsResultsRR->MarkChosen(button);
    ReviewSetSessionID(QString());
    return;
  }
  tsResultsRR->ShowColumn(LayOutSessionButtons(seance->ID, seance->DataType), button);
  ReviewSetSessionID(seance->ID + SessionPrefix(button));
  UpdateIdle();
}

void TfmMain::AddSeance() {
  const TPatientData* patient = PatientTV_->FocusedPatient();
  if (patient == nullptr) {
    ShowWarning(texts_.msg20);
    return;
  }
  const QString patientID = patient->ID;
  SetPatientObservationView(false, false);
  QString error;
  const std::optional<TSeanceData> added =
      db_->AddSeance(patientID, QDateTime::currentDateTime(), &error);
  if (!added) {
    ShowError(LangText(u"mf.msg.addseance",
                       QStringLiteral("Обследование не удалось добавить в папку\n%1\nПричина: %2."))
                  .arg(patientID, error));
    return;
  }
  CourseTV_->AddSeance(*added);
  CourseTV_->SortByDate();
  const int kind = sessions_->AskSessionType();
  const bool known = kind == skMonitoring || kind == skTraining || kind == skGame;
  if (known && RunSession(CourseTV_->Model().RowOfID(added->ID), kind)) {
    return;
  }
  // Nothing recorded: the new examination goes again.
  if (db_->DeleteSeance(added->ID)) {
    RemoveSeanceRow(CourseTV_->Model().RowOfID(added->ID));
  }
}

bool TfmMain::RunSession(int row, int kind) {
  const TSeanceData* seance = CourseTV_->Model().Seance(row);
  if (seance == nullptr) {
    return false;
  }
  const QString id = seance->ID;
  const std::optional<TSeanceData> found = db_->FindSeance(id);
  if (!found) {
    QString text =
        LangText(u"mf.msg22", kind == skMonitoring ? QStringLiteral("Не найдены данные: \r\n%s")
                                                   : QStringLiteral("Не найдены данные:\r\n%s"));
    text.replace(QStringLiteral("%s"), id);
    QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Cancel, this);
    box.exec();
    return false;
  }
  TSessionParameters parameters;
  if (!sessions_->AskParameters(kind, parameters)) {
    return false;
  }
  if (found->Status == QStringLiteral("2")) {
    return false;
  }
  ReviewSetSessionID(QString());
  // The session windows read and write the participant's values in the current record.
  db_->Db().Patient->Find(CourseTV_->PatientNode);
  if (!sessions_->Run(kind, id, db_->Db().Patient.get(), card_->Identifier(), parameters)) {
    return false;
  }
  const int dataType = kind - 1;
  const TSaveOutcome out = db_->MarkRecorded(id, dataType);
  if (!out.Written) {
    ShowError(LangText(u"mf.msg.mark",
                       QStringLiteral("Запись сделана, но отметку о ней не удалось сохранить в "
                                      "папке\n%1\nПричина: %2."))
                  .arg(id, out.Error));
  }
  const int now = CourseTV_->Model().RowOfID(id);
  CourseTV_->Model().SetRecorded(now, QStringLiteral("1"), dataType);
  CourseTV_->FocusRow(-1);
  CourseTV_->FocusRow(now);
  return true;
}

void TfmMain::StartSeance() {
  const int row = IsPatientListShown() ? -1 : CourseTV_->FocusedRow();
  if (row < 0) {
    ShowWarning(texts_.msg4);
    return;
  }
  RunSession(row, skTraining);
  SetPatientObservationView(false, true);
  UpdateIdle();
}

void TfmMain::ImportRR() {
  if (PatientTV_->FocusedPatient() == nullptr) {
    ShowWarning(texts_.msg20);
    return;
  }
  // A renamed participant's folder moves when the card is written: write it first, so
  // that the examination goes where the list will look for it.
  if (!SaveChanges()) {
    return;
  }
  const TPatientData* patient = PatientTV_->FocusedPatient();
  QString id;
  if (patient == nullptr || !fmImportRR_->Execute(patient->ID, card_->Identifier(), id)) {
    return;
  }
  if (IsPatientListShown()) {
    SetPatientObservationView(false, false);
  } else {
    FillCourse();
  }
  CourseTV_->FocusRow(CourseTV_->Model().RowOfID(id));
  CourseTV_->scrollTo(CourseTV_->currentIndex());
  CourseTV_->setFocus();
  UpdateIdle();
}

void TfmMain::DeleteSeance() {
  const int row = IsPatientListShown() ? -1 : CourseTV_->FocusedRow();
  const TSeanceData* seance = CourseTV_->Model().Seance(row);
  if (seance == nullptr) {
    return;
  }
  if (!ConfirmAtNode(texts_.msg21, CourseTV_, CourseTV_->currentIndex())) {
    return;
  }
  const QString id = seance->ID;
  // Let go of the record and the notes before their folder goes.
  ReviewSetSessionID(QString());
  Notes()->Editor()->setModified(false);
  if (db_->DeleteSeance(id)) {
    RemoveSeanceRow(CourseTV_->Model().RowOfID(id));
  }
}

void TfmMain::RemoveSeanceRow(int row) {
  const TSeanceData* seance = CourseTV_->Model().Seance(row);
  if (seance == nullptr) {
    return;
  }
  const QString id = seance->ID;
  const int count = CourseTV_->Model().rowCount();
  if (CourseTV_->FocusedRow() == row) {
    CourseTV_->FocusRow(row + 1 < count ? row + 1 : row - 1);
  }
  CourseTV_->Model().RemoveRow(CourseTV_->Model().RowOfID(id));
  UpdateIdle();
}

void TfmMain::DynamicsClick() {
  const TSeanceData* seance = IsPatientListShown() ? nullptr : CourseTV_->FocusedSeance();
  if (seance == nullptr) {
    return;
  }
  if (dynamics_ == nullptr) {
    dynamics_ = new TfmDynamics(this);
    dynamics_->SetCardSource([this] { return ReportCardOf(*card_); });
  }
  dynamics_->Execute(seance->ID);
}

void TfmMain::ReviewSetSessionID(const QString& sessionID) {
  review_->SetSessionID(sessionID);
}

bool TfmMain::ReviewSaveChanges() {
  return review_->SaveChanges(true);
}

}  // namespace velmora
