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
#include "app/record_removal.h"
#include "app/results_page.h"
#include "app/seance_state.h"
#include "app/session_buttons.h"
#include "app/session_launcher.h"
#include "examination/examination_status.h"
#include "platform/richtext/rich_text_editor.h"
#include "review/dynamics_window.h"
#include "review/signalsview.h"
#include "storage/lang.h"

namespace velmora {

void TfmMain::UpdateIdle() {
  sbPatientView->setVisible(PatientTV_->Model().rowCount() > 0 && PatientTV_->FocusedRow() >= 0);
  actions_.ImportRR->setEnabled(PatientTV_->FocusedPatient() != nullptr);
  const TSeanceData* seance = IsPatientListShown() ? nullptr : CourseTV_->FocusedSeance();
  // An interrupted examination shows its results as far as they go, with the band that
  // says so; only a new one shows the prompt to start.
  const TSeanceState state = seance != nullptr ? SeanceStateOf(*seance) : TSeanceState::New;
  const bool completed = seance != nullptr && state != TSeanceState::New;
  PageControl1->setTabVisible(1, seance != nullptr && !completed);
  PageControl1->setTabVisible(2, completed);
  tsResultsRR->ShowInterrupted(state == TSeanceState::Interrupted,
                               seance != nullptr ? RestartDataType(*seance) : -1);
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
  tsResultsRR->ShowColumn(LayOutSessionButtons(seance->ID, ShownDataType(*seance)), button);
  ReviewSetSessionID(seance->ID + SessionPrefix(button));
  UpdateIdle();
}

void TfmMain::AddSeance() {
  if (PatientTV_->FocusedPatient() == nullptr) {
    ShowWarning(texts_.msg20);
    return;
  }
  // The card as typed goes to disk first: a new name moves the participant's folder, and
  // the examination, its exports and reports take the participant from the saved record.
  if (!SaveChanges()) {
    return;
  }
  const TPatientData* patient = PatientTV_->FocusedPatient();
  if (patient == nullptr) {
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
  // Earlier recordings go only when the operator agrees, each file named; they are
  // deleted only once the session's parameters are given too. Pending review edits are
  // written first, so that the list names every file there will be.
  ReviewSaveChanges();
  const TRecordRemoval removal(id);
  if (removal.MustConfirm()) {
    QMessageBox box(QMessageBox::Question, windowTitle(), removal.Question(),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
      return false;
    }
  }
  TSessionParameters parameters;
  if (!sessions_->AskParameters(kind, parameters)) {
    return false;
  }
  if (ExaminationStatusOf(found->Status) == TExaminationStatus::Locked) {
    return false;
  }
  // The kind is noted before anything is recorded, so that an interruption can tell it.
  const TSaveOutcome started = db_->MarkStarted(id, kind - 1);
  if (!started.Written) {
    ShowError(LangText(u"mf.msg.started",
                       QStringLiteral("Обследование не удалось начать: отметку о начале не "
                                      "удалось сохранить в папке\n%1\nПричина: %2."))
                  .arg(id, started.Error));
    return false;
  }
  ReviewSetSessionID(QString());
  QString removeError;
  if (!removal.Remove(&removeError)) {
    ShowError(LangText(u"mf.msg.restartfailed",
                       QStringLiteral("Записи обследования не удалось удалить; обследование не "
                                      "начато.\nПричина: %1"))
                  .arg(removeError));
    return false;
  }
  // The session windows read and write the participant's values in the current record.
  db_->Db().Patient->Find(CourseTV_->PatientNode);
  if (!sessions_->Run(kind, id, db_->Db().Patient.get(), card_->Identifier(), parameters)) {
    return false;
  }
  const int dataType = kind - 1;
  MarkRecorded(id, dataType);
  const int now = CourseTV_->Model().RowOfID(id);
  CourseTV_->Model().SetRecorded(now, InfoText(TExaminationStatus::Recorded), dataType);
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
  StartAgain(row);
}

void TfmMain::StartAgain(int row) {
  const TSeanceData* seance = CourseTV_->Model().Seance(row);
  if (seance == nullptr) {
    return;
  }
  const QString id = seance->ID;
  // The kind that was interrupted starts again; when no note tells it, the operator says.
  int kind = RestartDataType(*seance) + 1;
  if (kind == 0) {
    kind = sessions_->AskSessionType();
    if (kind != skMonitoring && kind != skTraining && kind != skGame) {
      return;
    }
  }
  if (!RunSession(row, kind)) {
    // A refused or empty run may still have changed the folder (files deleted).
    RefreshSeance(id);
  }
  SetPatientObservationView(false, true);
  UpdateIdle();
}

void TfmMain::RestartSeance() {
  const int row = IsPatientListShown() ? -1 : CourseTV_->FocusedRow();
  if (row >= 0) {
    StartAgain(row);
  }
}

// Stores the examination as recorded, of `dataType`; a failure is told.
bool TfmMain::MarkRecorded(const QString& id, int dataType) {
  const TSaveOutcome out = db_->MarkRecorded(id, dataType);
  if (!out.Written) {
    ShowError(LangText(u"mf.msg.mark",
                       QStringLiteral("Запись сделана, но отметку о ней не удалось сохранить в "
                                      "папке\n%1\nПричина: %2."))
                  .arg(id, out.Error));
    return false;
  }
  return true;
}

void TfmMain::MarkSeanceCompleted() {
  const TSeanceData* seance = IsPatientListShown() ? nullptr : CourseTV_->FocusedSeance();
  if (seance == nullptr || SeanceStateOf(*seance) != TSeanceState::Interrupted) {
    return;
  }
  const QString id = seance->ID;
  if (!MarkRecorded(id, CompletedDataType(*seance))) {
    return;
  }
  RefreshSeance(id);
  RefocusSeance();
  UpdateIdle();
}

void TfmMain::RefreshSeance(const QString& id) {
  const int row = CourseTV_->Model().RowOfID(id);
  if (const std::optional<TSeanceData> now = db_->FindSeance(id); now && row >= 0) {
    CourseTV_->Model().Update(row, *now);
  }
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
