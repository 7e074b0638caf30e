// The main window's examinations: the commands that add, start, complete, import and
// delete them through the examination workflow, the results pages that follow the
// selected examination, its session buttons and its notes.

#include <QDateTime>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>

#include "app/data_tree.h"
#include "app/import_rr_dialog.h"
#include "app/main_pages.h"
#include "app/main_window.h"
#include "app/notes_page.h"
#include "app/patient_card.h"
#include "app/patient_database.h"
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

// Gives the examination workflow its questions, dialogs and messages as callbacks, so that it can
// run without knowing the window. Each callback captures this, so the host must not be used after
// the window is gone.
TExaminationHost TfmMain::MakeExaminationHost() {
  TExaminationHost host;
  host.AskKind = [this] { return sessions_->AskSessionType(); };
  host.ConfirmRemoval = [this](const QString& question) {
    QMessageBox box(QMessageBox::Question, windowTitle(), question,
                    QMessageBox::Yes | QMessageBox::No, this);
    // Pressing Enter at once must not remove anything.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  host.AskParameters = [this](int kind, TSessionParameters& parameters) {
    return sessions_->AskParameters(kind, parameters);
  };
  host.RunSession = [this](int kind, const QString& id, const TExaminationParticipant& who,
                           const TSessionParameters& parameters) {
    return sessions_->Run(kind, id, db_->ParticipantSet(who.ID), who.Name, parameters);
  };
  host.ConfirmContinue = [this](int done) { return sessions_->AskContinue(done); };
  host.Import = [this](const TExaminationParticipant& who) -> std::optional<QString> {
    QString id;
    // id is filled by the dialog and is used just when Execute returns true; otherwise the
    // workflow gets no value.
    if (!fmImportRR_->Execute(who.ID, who.Name, id)) {
      return std::nullopt;
    }
    return id;
  };
  host.SaveReview = [this] { ReviewSaveChanges(); };
  host.CloseReview = [this] { ReviewSetSessionID(QString()); };
  host.ShowError = [this](const QString& text) { ShowError(text); };
  host.ShowNotFound = [this](const QString& text) {
    QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Cancel, this);
    box.exec();
  };
  return host;
}

// Takes the name from the saved record, not from what is typed in the card, so callers save the
// card first. None when no row is focused or the participant has no saved record.
std::optional<TExaminationParticipant> TfmMain::ChosenParticipant() const {
  const TPatientData* patient = PatientTV_->FocusedPatient();
  if (patient == nullptr || !participant_->Saved()) {
    return std::nullopt;
  }
  return TExaminationParticipant{patient->ID, participant_->Saved()->Identifier};
}

// A focused examination counts only while its list is shown. The pointer leads into the model, so
// callers copy what they need before they replace or remove the row.
const TSeanceData* TfmMain::ChosenSeance() const {
  return IsPatientListShown() ? nullptr : CourseTV_->FocusedSeance();
}

// Applies what DecidePages concludes from the focused participant and examination. It is called on
// each change of the two models, so it must not change them itself, or it would call itself again.
void TfmMain::UpdatePages(bool bringResults) {
  const TPagesView view =
      DecidePages(PatientTV_->FocusedPatient() != nullptr, ChosenSeance(), bringResults);
  sbPatientView->setVisible(view.ToggleVisible);
  actions_.ImportRR->setEnabled(view.ImportEnabled);
  // Pages are addressed by position, so the order of the tabs must stay in step with these
  // numbers.
  PageControl1->setTabVisible(1, view.PromptPage);
  PageControl1->setTabVisible(2, view.ResultsPage);
  tsResultsRR->ShowInterrupted(view.InterruptedBand, view.RestartKind);
  if (view.ResultsForward) {
    PageControl1->setCurrentWidget(tsResultsRR);
  }
}

// No examination means nothing to write, which counts as success. A successful save also empties
// the editor.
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
    // The notes are written under the examination being left, while the editor still holds its
    // text.
    SaveRVEChanges(CourseTV_->Model().Seance(previousRow));
    ReviewSaveChanges();
  }
  SaveCard();  // another examination chosen: the card is left too
  SessionButtonClick(0);
  // Looked up after SaveCard, because a new identifier changes the IDs in the list.
  const TSeanceData* seance = CourseTV_->Model().Seance(row);
  // After a failed save the editor is still modified, and loading would wipe out the text that
  // could not be written.
  if (!Notes()->Editor()->isModified() || seance == nullptr) {
    Notes()->Load(seance != nullptr ? seance->ID : QString());
  }
  UpdatePages();
}

// Unlike OnSeanceFocusChanged, this reads the notes from the folder without asking whether the
// editor is modified. It serves commands that have changed the examination while its row may keep
// the focus.
void TfmMain::ShowSeance() {
  SessionButtonClick(0);
  const TSeanceData* seance = ChosenSeance();
  Notes()->Load(seance != nullptr ? seance->ID : QString());
  UpdatePages();
}

void TfmMain::SessionButtonClick(int button) {
  // Edits belong to the session still open, so they are written before another one replaces it.
  ReviewSaveChanges();
  const TSeanceData* seance = ChosenSeance();
  if (seance == nullptr) {
    tsResultsRR->MarkChosen(button);
    ReviewSetSessionID(QString());
    return;
  }
  tsResultsRR->ShowColumn(LayOutSessionButtons(seance->ID, ShownDataType(*seance)), button);
  // The review's ID is the examination's ID followed by the prefix of the chosen session.
  // OnParticipantRenamed relies on this form when it replaces the start of the ID.
  ReviewSetSessionID(seance->ID + SessionPrefix(button));
  UpdatePages(true);  // the operator asked for these results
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
  const std::optional<TExaminationParticipant> participant = ChosenParticipant();
  if (!participant) {
    return;
  }
  // The list is filled before the examination is created, so it does not hold it yet and AddSeance
  // below adds it once.
  SetPatientObservationView(false, false);
  const std::optional<TSeanceData> added =
      workflow_->Create(*participant, QDateTime::currentDateTime());
  if (!added) {
    return;
  }
  CourseTV_->AddSeance(*added);
  CourseTV_->SortByDate();
  const TExaminationWorkflow::TNewOutcome outcome = workflow_->RecordNew(added->ID, *participant);
  // A recorded examination is opened and a rolled back one loses its row. With neither flag set,
  // the row stays as it was added.
  if (outcome.Recorded) {
    AfterRun(added->ID);
  } else if (outcome.RolledBack) {
    RemoveSeanceRow(CourseTV_->Model().RowOfID(added->ID));
  }
}

// The row is brought up to date before it is shown. ShowSeance is called explicitly because the
// row may already have the focus, as after a restart, and then no change of focus would open the
// new recording.
void TfmMain::AfterRun(const QString& id) {
  RefreshSeance(id);
  CourseTV_->FocusRow(CourseTV_->Model().RowOfID(id));
  ShowSeance();  // the review opens the new recording
}

void TfmMain::StartSeance() {
  if (ChosenSeance() == nullptr) {
    ShowWarning(texts_.msg4);
    return;
  }
  // RestartSeance does nothing without an examination, so the warning has to come from here.
  RestartSeance();
}

void TfmMain::RestartSeance() {
  const TSeanceData* seance = ChosenSeance();
  if (seance == nullptr || !SaveCard()) {
    return;
  }
  const std::optional<TExaminationParticipant> participant = ChosenParticipant();
  if (!participant) {
    return;
  }
  // Copied after SaveCard, which may change the ID, and before RefreshSeance replaces the row's
  // data.
  const TSeanceData examination = *seance;
  if (workflow_->StartAgain(examination, *participant)) {
    AfterRun(examination.ID);
    return;
  }
  // A refused or empty run may still have changed the folder (files deleted).
  RefreshSeance(examination.ID);
  ShowSeance();
}

void TfmMain::MarkSeanceCompleted() {
  const TSeanceData* seance = ChosenSeance();
  if (seance == nullptr || !workflow_->MarkCompleted(*seance)) {
    return;
  }
  const QString id = seance->ID;  // the row's payload is replaced next
  RefreshSeance(id);
  ShowSeance();
}

// Reads one examination again from the database into its row. If the database no longer finds it,
// or the list does not hold it, the list stays as it is; taking a row out is left to
// RemoveSeanceRow.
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
  const std::optional<TExaminationParticipant> participant = ChosenParticipant();
  const std::optional<QString> id = participant ? workflow_->Import(*participant) : std::nullopt;
  if (!id) {
    return;
  }
  // Both branches read the list anew, since the import added an examination it does not hold. With
  // the examinations already shown, SetPatientObservationView would return at once, so FillCourse
  // is called directly.
  if (IsPatientListShown()) {
    SetPatientObservationView(false, false);
  } else {
    FillCourse();
  }
  CourseTV_->FocusRow(CourseTV_->Model().RowOfID(*id));
  CourseTV_->scrollTo(CourseTV_->currentIndex());
  CourseTV_->setFocus();
  UpdatePages();
}

void TfmMain::DeleteSeance() {
  const TSeanceData* seance = ChosenSeance();
  if (seance == nullptr) {
    return;
  }
  if (!ConfirmAtNode(texts_.msg21, CourseTV_, CourseTV_->currentIndex())) {
    return;
  }
  const QString id = seance->ID;
  // With the flag cleared, the focus change in RemoveSeanceRow does not try to write notes into
  // the deleted folder, and the next examination's notes can be loaded.
  Notes()->Editor()->setModified(false);  // the notes go with the folder
  if (workflow_->Delete(id)) {
    RemoveSeanceRow(CourseTV_->Model().RowOfID(id));
  }
}

// An unknown row is ignored, so callers may pass the result of RowOfID unchecked. The focus leaves
// the row before it is removed, and the row is then found again by its ID.
void TfmMain::RemoveSeanceRow(int row) {
  const TSeanceData* seance = CourseTV_->Model().Seance(row);
  if (seance == nullptr) {
    return;
  }
  const QString id = seance->ID;
  if (CourseTV_->FocusedRow() == row) {
    CourseTV_->FocusRow(RowAfterRemoval(row, CourseTV_->Model().rowCount()));
  }
  CourseTV_->Model().RemoveRow(CourseTV_->Model().RowOfID(id));
}

void TfmMain::DynamicsClick() {
  const TSeanceData* seance = ChosenSeance();
  // The window's card source reads the saved record, so the card has to be written first.
  if (seance == nullptr || !SaveCard()) {
    return;
  }
  if (dynamics_ == nullptr) {
    // Created at first use and kept for later calls; as its parent, the main window deletes it.
    dynamics_ = new TfmDynamics(this);
    // The card is fetched through a callback, so each request sees the current record and whether
    // personal details are shown at that moment.
    dynamics_->SetCardSource(
        [this] { return ReportCardOf(participant_->Saved(), card_->DetailsVisible()); });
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
