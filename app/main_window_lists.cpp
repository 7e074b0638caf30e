// The main window's left panel and card: filling and switching the two lists, the card
// following the participant selection, and saving what was typed.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

#include "app/data_tree.h"
#include "app/find_dialog.h"
#include "app/form_container.h"
#include "app/list_forms.h"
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

bool TfmMain::IsPatientListShown() const {
  return fcTV->CurrentForm() != fmCourseTV_;
}

void TfmMain::ClearPatientTV() {
  PatientTV_->Model().Clear();
  FillPatientInfo(QString());
}

void TfmMain::FillPatientTV() {
  ClearPatientTV();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  PatientTV_->Model().Reset(db_->Patients());
  if (PatientTV_->Model().rowCount() > 0) {
    PatientTV_->SortByName();
    PatientTV_->FocusRow(0);
  }
}

void TfmMain::FillCourse() {
  CourseTV_->Model().Clear();
  const TPatientData* patient = PatientTV_->FocusedPatient();
  CourseTV_->PatientNode = patient != nullptr ? patient->ID : QString();
  CourseTV_->Model().Reset(db_->Seances(CourseTV_->PatientNode));
  CourseTV_->SortByDate();
}

void TfmMain::FillPatientInfo(const QString& id) {
  if (IsSexChanged) {
    return;
  }
  SetPatientInfo = true;
  std::optional<TPatientCardValues> values = db_->ReadCard(id);
  const auto kept = unsaved_.constFind(id);
  if (values && kept != unsaved_.constEnd()) {
    values = *kept;  // typed earlier and not written yet
  }
  card_->Fill(values);
  const TPatientData* patient = PatientTV_->FocusedPatient();
  card_->SetModifiedMark(patient != nullptr && patient->Modify);
  SetPatientInfo = false;
}

bool TfmMain::SavePatientChanges(int row) {
  TPatientData* patient = PatientTV_->Model().Patient(row);
  if (patient == nullptr || !patient->Modify) {
    return true;
  }
  patient->Modify = false;
  const QString oldID = patient->ID;
  const TPatientCardValues values = card_->Values();
  const TSaveOutcome out = db_->SaveCard(oldID, values);
  if (!out.Found) {
    return true;  // the record is gone: nothing to keep it in
  }
  if (out.ID.compare(oldID, Qt::CaseInsensitive) != 0) {
    PatientTV_->Model().SetID(row, out.ID);
    if (CourseTV_->PatientNode.compare(oldID, Qt::CaseInsensitive) == 0) {
      CourseTV_->Model().ReplaceIDPrefix(oldID, out.ID);
      CourseTV_->PatientNode = out.ID;
    }
  }
  if (!out.Written) {
    patient->Modify = true;
    unsaved_.insert(out.ID, values);
    if (PatientTV_->FocusedRow() == row) {
      card_->SetModifiedMark(true);
    }
    ShowError(LangText(u"mf.msg.savecard",
                       QStringLiteral("Данные участника \"%1\" не удалось сохранить в папке\n%2\n"
                                      "Причина: %3.\nВведённые значения сохранены в карточке; "
                                      "они будут записаны при следующем сохранении."))
                  .arg(values.Name, out.ID, out.Error));
    return false;
  }
  unsaved_.remove(oldID);
  unsaved_.remove(out.ID);
  if (PatientTV_->FocusedRow() == row) {
    card_->SetModifiedMark(false);
  }
  return true;
}

bool TfmMain::SaveChanges() {
  // The notes and the review first: a new identifier moves the examination folders.
  bool ok = SaveRVEChanges(CourseTV_->FocusedSeance());
  ok = ReviewSaveChanges() && ok;
  const int row = PatientTV_->FocusedRow();
  ok = SavePatientChanges(row) && ok;
  return ok;
}

void TfmMain::SetVisiblePatientInfo(bool visible) {
  QString reason;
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
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    fcTV->ShowForm(fmCourseTV_, TFormTransition::ftMoveLeft, 500);
    sbPatientView->setIcon(ToggleImage(true));
    sbPatientView->setToolTip(texts_.l1);
    lblListCaption->setText(QStringLiteral("  ") + texts_.l3);
    CourseTV_->setFocus();
    if (isRefresh) {
      CourseTV_->FocusRow(0);
    }
  }
  UpdateIdle();
}

void TfmMain::sbPatientViewClick() {
  if (sbPatientView->isHidden()) {
    return;
  }
  SaveChanges();
  SetPatientObservationView(!IsPatientListShown(), true);
}

void TfmMain::OnPatientFocusChanged(int row, int previousRow) {
  // Leaving a participant saves its card; arriving fills the card from the record.
  if (previousRow >= 0 && previousRow != row) {
    SavePatientChanges(previousRow);
  }
  const TPatientData* patient = PatientTV_->Model().Patient(row);
  FillPatientInfo(patient != nullptr ? patient->ID : QString());
  UpdateIdle();
}

void TfmMain::OnCardEdited(bool identifierChanged, bool genderClicked) {
  if (SetPatientInfo || card_->Filling()) {
    return;
  }
  const int row = PatientTV_->FocusedRow();
  TPatientData* patient = PatientTV_->Model().Patient(row);
  if (patient == nullptr) {
    return;
  }
  patient->Modify = true;
  card_->SetModifiedMark(true);
  if (identifierChanged) {
    PatientTV_->Model().SetCaption(row, card_->Identifier());
    fmCourseTV_->PatientNameLabel()->setText(card_->Identifier());
    PatientTV_->SortByName();
    PatientTV_->scrollTo(PatientTV_->currentIndex());
  }
  if (genderClicked) {
    // The review's results depend on the gender: open the base session again.
    IsSexChanged = true;
    RefocusSeance();
    review_->Recalculate();
    IsSexChanged = false;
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
  SetPatientObservationView(true, true);
  const int count = PatientTV_->Model().rowCount();
  const int sibling = row + 1 < count ? row + 1 : row - 1;
  const QString id = patient->ID;
  patient->Modify = false;  // what was typed goes with the participant
  if (!db_->DeletePatient(id)) {
    return;
  }
  unsaved_.remove(id);
  PatientTV_->FocusRow(sibling);
  PatientTV_->Model().RemoveRow(PatientTV_->Model().RowOfID(id));
  if (PatientTV_->Model().rowCount() == 0) {
    PatientTV_->FocusRow(-1);
    FillPatientInfo(QString());
  }
  UpdateIdle();
}

void TfmMain::PatientInformation() {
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
  fmFind_->show();
  fmFind_->raise();
  fmFind_->activateWindow();
}

}  // namespace velmora
