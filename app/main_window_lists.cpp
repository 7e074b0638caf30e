// The main window's left panel and card: filling and switching the two lists, the card
// following the participant selection through the participant editor, and writing the
// card whenever it is left.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

#include "app/data_tree.h"
#include "app/find_dialog.h"
#include "app/form_container.h"
#include "app/list_forms.h"
#include "app/main_pages.h"
#include "app/main_window.h"
#include "app/notes_page.h"
#include "app/password_dialogs.h"
#include "app/patient_card.h"
#include "app/patient_database.h"
#include "app/results_page.h"
#include "review/signalsview.h"
#include "storage/lang.h"

namespace velmora {

QString TfmMain::GetCurrentPatientSex() const {
  return card_->GetCurrentPatientSex();
}

// Any form other than the examination list counts as the patient list. ChosenSeance and
// SetPatientObservationView both rest on this answer.
bool TfmMain::IsPatientListShown() const {
  return fcTV->CurrentForm() != fmCourseTV_;
}

// Ties the editor's signals and the application's focus changes to the window, so that the card's
// mark, the list rows, the review and the pages follow the editor from one place.
void TfmMain::ConnectParticipant() {
  connect(participant_.get(), &TParticipantEditor::DirtyChanged, this, [this](bool dirty) {
    card_->SetModifiedMark(dirty);
    // The row is found by the editor's ID, not by the focus. Open sets the new ID before it clears
    // the dirty state, so a participant whose write failed keeps Modify on his row when another is
    // opened. In a renaming save, Renamed has given the row its new ID before the state is
    // cleared.
    if (TPatientData* patient =
            PatientTV_->Model().Patient(PatientTV_->Model().RowOfID(participant_->ID()))) {
      patient->Modify = dirty;
    }
  });
  connect(participant_.get(), &TParticipantEditor::Renamed, this, &TfmMain::OnParticipantRenamed);
  connect(participant_.get(), &TParticipantEditor::Published, this,
          &TfmMain::OnParticipantPublished);
  connect(qApp, &QApplication::focusChanged, this, &TfmMain::OnFocusChanged);
  // The pages follow every change of the lists.
  for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&PatientTV_->Model()),
                                    static_cast<QAbstractItemModel*>(&CourseTV_->Model())}) {
    // The signals' arguments are dropped: UpdatePages decides afresh from the focused rows.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { UpdatePages(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { UpdatePages(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { UpdatePages(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { UpdatePages(); });
  }
}

// Saves the card when the focus goes from a widget inside it to one outside it. Moving from field
// to field saves nothing, nor does switching to another program, where Qt passes a null widget.
void TfmMain::OnFocusChanged(QWidget* old, QWidget* now) {
  // Only a move inside this window counts: a message box of a failed save takes the
  // focus too, and must not save again.
  if (old == nullptr || now == nullptr || now->window() != this || !card_->isAncestorOf(old) ||
      card_->isAncestorOf(now)) {
    return;
  }
  SaveCard();
}

// Open replaces the typed values, so edits must have been saved before this runs. Opening the
// empty participant first leaves the card empty when there are no rows. Otherwise the sort comes
// before the focus, so that row 0 is the first name.
void TfmMain::FillPatientTV() {
  PatientTV_->Model().Clear();
  card_->Fill(participant_->Open(QString()));
  PatientTV_->Model().Reset(db_->Patients());
  if (PatientTV_->Model().rowCount() > 0) {
    PatientTV_->SortByName();
    PatientTV_->FocusRow(0);
  }
}

void TfmMain::FillCourse() {
  CourseTV_->Model().Clear();
  const TPatientData* patient = PatientTV_->FocusedPatient();
  // Remembers whose examinations are listed; OnParticipantRenamed compares it with the old ID to
  // see whether these rows need new IDs. It becomes empty when no participant is focused.
  CourseTV_->PatientNode = patient != nullptr ? patient->ID : QString();
  CourseTV_->Model().Reset(db_->Seances(CourseTV_->PatientNode));
  CourseTV_->SortByDate();
}

// False just when the participant exists and his card could not be written. Nothing to save, or a
// record that is gone, counts as success.
bool TfmMain::SaveCard() {
  if (participant_->Dirty()) {
    // A new identifier moves the examination folders: the review's edits go first (the
    // notes are written by the list's IDs, which follow the move).
    ReviewSaveChanges();
  }
  const std::optional<TSaveOutcome> out = participant_->Save();
  if (!out || !out->Found || out->Written) {
    return true;
  }
  // The folder may have been renamed before the write failed, so the message shows out->ID. All
  // three texts go into one arg call: a "%2" typed in the identifier is then not taken for a
  // placeholder.
  ShowError(LangText(u"mf.msg.savecard",
                     QStringLiteral("Данные участника \"%1\" не удалось сохранить в папке\n%2\n"
                                    "Причина: %3.\nВведённые значения сохранены в карточке; "
                                    "они будут записаны при следующем сохранении."))
                .arg(card_->Identifier(), out->ID, out->Error));
  return false;
}

// Runs while Save is still at work, before it returns, so code that follows SaveCard already finds
// the new IDs in both lists.
void TfmMain::OnParticipantRenamed(const QString& oldID, const QString& newID) {
  PatientTV_->Model().SetID(PatientTV_->Model().RowOfID(oldID), newID);
  if (CourseTV_->PatientNode.compare(oldID, Qt::CaseInsensitive) == 0) {
    CourseTV_->Model().ReplaceIDPrefix(oldID, newID);
    CourseTV_->PatientNode = newID;
  }
  // The review follows its recording into the moved folder.
  const QString shown = review_->Document().Prefix();
  if (shown.startsWith(oldID, Qt::CaseInsensitive)) {
    // Swaps the leading folder and keeps the rest. With old ID "p/Ann/" and new ID "p/Eve/", a
    // shown "p/Ann/e1/s" becomes "p/Eve/e1/s".
    ReviewSetSessionID(newID + shown.mid(oldID.size()));
  }
}

void TfmMain::OnParticipantPublished() {
  // The report shows the saved record; the health index depends on the body measures.
  if (review_->Document().Prefix().isEmpty()) {
    review_->CardChanged();
  } else {
    review_->Recalculate();  // the results shown again, the report with them
  }
}

bool TfmMain::SaveChanges() {
  // The notes and the review first: a new identifier moves the examination folders.
  bool ok = SaveRVEChanges(CourseTV_->FocusedSeance());
  // The call stands to the left of &&, so a failed step does not keep the later ones from running;
  // with ok first, they would be skipped.
  ok = ReviewSaveChanges() && ok;
  ok = SaveCard() && ok;
  return ok;
}

void TfmMain::SetVisiblePatientInfo(bool visible) {
  QString reason;
  // A broken password store takes precedence: its problem is shown in place of the hint to enter
  // the password.
  if (!visible && password_.State() == TPasswordStore::TState::Broken) {
    reason = password_.Problem();
  } else if (!visible) {
    reason = LangText(u"mf.card.hidden",
                      QStringLiteral("Личные данные скрыты. Чтобы показать их, выберите "
                                     "«%1» и введите пароль."))
                 .arg(actions_.PatientInfo->text().remove(u'&'));
  }
  card_->SetDetailsVisible(visible, reason);
  review_->CardChanged();  // the report shows exactly what the card shows
}

// Asking for the view already shown does nothing, even with isRefresh set. Going back to the
// participants empties the notes editor and closes the review, so whatever is to be kept must be
// saved before.
void TfmMain::SetPatientObservationView(bool patient, bool isRefresh) {
  if (patient == IsPatientListShown()) {
    return;
  }
  if (patient) {
    fcTV->ShowForm(fmPatientTV_, TFormTransition::ftMoveRight, 500);
    sbPatientView->setToolTip(texts_.l2);
    lblListCaption->setText(QStringLiteral("  ") + texts_.l4);
    sbPatientView->setIcon(ToggleImage(false));
    CourseTV_->Model().Clear();
    CourseTV_->PatientNode.clear();
    ReviewSetSessionID(QString());
    Notes()->Load(QString());
    PatientTV_->setFocus();
  } else {
    FillCourse();
    fmCourseTV_->PatientNameLabel()->setText(card_->Identifier());
    fcTV->ShowForm(fmCourseTV_, TFormTransition::ftMoveLeft, 500);
    sbPatientView->setIcon(ToggleImage(true));
    sbPatientView->setToolTip(texts_.l1);
    lblListCaption->setText(QStringLiteral("  ") + texts_.l3);
    CourseTV_->setFocus();
    // AddSeance and ImportRR pass false, since they focus the row of their own examination
    // afterwards.
    if (isRefresh) {
      CourseTV_->FocusRow(0);
    }
  }
  UpdatePages();
}

void TfmMain::sbPatientViewClick() {
  if (sbPatientView->isHidden()) {
    return;
  }
  SaveChanges();
  SetPatientObservationView(!IsPatientListShown(), true);
}

// SaveCard works on the participant held by the editor, not on previousRow. If the write fails,
// the editor keeps the typed values under his ID, so the next participant can be opened all the
// same. A row without a participant opens the empty one.
void TfmMain::OnPatientFocusChanged(int row, int previousRow) {
  // Leaving a participant writes his card; arriving shows the next one's.
  if (previousRow >= 0 && previousRow != row) {
    SaveCard();
  }
  const TPatientData* patient = PatientTV_->Model().Patient(row);
  card_->Fill(participant_->Open(patient != nullptr ? patient->ID : QString()));
  UpdatePages();
}

void TfmMain::OnCardEdited(bool identifierChanged) {
  const int row = PatientTV_->FocusedRow();
  if (PatientTV_->Model().Patient(row) == nullptr) {
    return;
  }
  // This only keeps the values in memory; the folder gets its new name when the card is saved.
  participant_->Edit(card_->Values());
  if (identifierChanged) {
    // The caption is set before the sort, because row may belong to someone else afterwards.
    PatientTV_->Model().SetCaption(row, card_->Identifier());
    fmCourseTV_->PatientNameLabel()->setText(card_->Identifier());
    PatientTV_->SortByName();
    PatientTV_->scrollTo(PatientTV_->currentIndex());
  }
}

void TfmMain::AddPatient() {
  SaveChanges();
  QString error;
  const std::optional<TPatientRow> added = db_->AddPatient(texts_.msg1, &error);
  if (!added) {
    ShowError(LangText(u"mf.msg.addpatient",
                       QStringLiteral("Участника не удалось добавить в папку\n%1\nПричина: %2."))
                  .arg(db_->Db().DataPath, error));
    return;
  }
  TPatientData data;
  data.ID = added->ID;
  data.Caption = added->Caption;
  PatientTV_->AddPatient(data);
  PatientTV_->SortByName();
  // The sort may have moved the new row, so it is looked up by ID.
  PatientTV_->FocusRow(PatientTV_->Model().RowOfID(added->ID));
  SetPatientObservationView(true, true);
}

void TfmMain::DeletePatient() {
  const int row = PatientTV_->FocusedRow();
  TPatientData* patient = PatientTV_->Model().Patient(row);
  if (patient == nullptr) {
    return;
  }
  QString question = texts_.msg2;
  question.replace(QStringLiteral("%s"), patient->Caption);
  if (!ConfirmAtNode(question, PatientTV_, PatientTV_->currentIndex())) {
    return;
  }
  // Closes the review, the notes and the examination list before their folder is deleted.
  SetPatientObservationView(true, true);
  const int sibling = RowAfterRemoval(row, PatientTV_->Model().rowCount());
  // Copied, because the patient pointer belongs to a row that is removed below.
  const QString id = patient->ID;
  // Clearing the dirty state also keeps the focus change below from writing a card for the deleted
  // participant.
  participant_->Forget(id);  // what was typed goes with the participant
  if (!db_->DeletePatient(id)) {
    return;
  }
  // The focus moves to the neighbour first, and the row to remove is then found by ID, not by its
  // earlier number.
  PatientTV_->FocusRow(sibling);
  PatientTV_->Model().RemoveRow(PatientTV_->Model().RowOfID(id));
  if (PatientTV_->Model().rowCount() == 0) {
    PatientTV_->FocusRow(-1);
    card_->Fill(participant_->Open(QString()));
  }
  UpdatePages();
}

void TfmMain::PatientInformation() {
  // 1 shows the personal data and 2 hides it; with other results the card stays as it is.
  switch (fmAboutPatient_->Execute()) {
    case 1:
      SetVisiblePatientInfo(true);
      break;
    case 2:
      SetVisiblePatientInfo(false);
      break;
    default:
      break;
  }
}

void TfmMain::FindPatient() {
  // The same dialog serves each search; raise and activateWindow bring it to the front when it is
  // already open.
  fmFind_->show();
  fmFind_->raise();
  fmFind_->activateWindow();
}

}  // namespace velmora
