#pragma once

// The main window `TfmMain`: the program's shell and its only long-lived window. The left
// panel swaps the participant list and the examination list of one participant; the
// right panel shows the participant card and, for an examination, the prompt to start it
// or its results (review, notes). What is decided lives in two controllers without
// widgets: the participant editor (the card's values, unsaved edits, the saved record)
// and the examination workflow. Creation, layout and shut-down live in main_window.cpp,
// the lists and the card in main_window_lists.cpp, the examinations and their results in
// main_window_seances.cpp.

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/card_sources.h"
#include "app/examination_workflow.h"
#include "app/main_actions.h"
#include "app/participant_editor.h"
#include "app/password_store.h"

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace velmora {

class TCourseTV;
class TFormContainer;
class TNotesPage;
class TPatientCard;
class TPatientDatabase;
class TPatientTV;
class TResultsPage;
class TfmDynamics;
class TfmSignalsview;
class TSessionLauncher;
class TfmAboutPatient;
class TfmChangePwd;
class TfmCourseTV;
class TfmFind;
class THelpWindow;
class TfmImportRR;
class TfmLanguage;
class TfmDevice;
class TfmPatientTV;
struct TSeanceData;

// Texts the window keeps after creation, each looked up once.
struct TMainTexts {
  QString l1;     // "mf.l1": toggle hint while the examination list is shown
  QString l2;     // "mf.l2": toggle hint while the participant list is shown
  QString l3;     // "mf.l3": list caption of the examination list
  QString l4;     // "mf.l4": list caption of the participant list
  QString msg1;   // "mf.msg1": name of a new participant
  QString msg2;   // "mf.msg2": confirmation before deleting a participant (%s: name)
  QString msg4;   // "mf.msg4": no examination selected
  QString msg20;  // "mf.msg20": no participant selected
  QString msg21;  // "mf.msg21": confirmation before deleting an examination
  QString msg22;  // "mf.msg22": examination record not found (%s: ID)
};

class TfmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window: localised texts, menus and tool bar, maximised, settings read
  // from "options.ini", the display locale's decimal separator set to ",", the lists,
  // the card, the results and every dialog and session window (created once).
  explicit TfmMain(QWidget* parent = nullptr);
  ~TfmMain() override;

  const TMainActions& Actions() const { return actions_; }
  const TMainTexts& Texts() const { return texts_; }
  // The settings file's lines, kept for the window's lifetime.
  const QStringList& ConfigLines() const { return CfgFile; }

  TPatientDatabase& Database() { return *db_; }
  TParticipantEditor& Participant() { return *participant_; }
  TExaminationWorkflow& Examinations() { return *workflow_; }
  TPatientTV* PatientTV() const { return PatientTV_; }
  TCourseTV* CourseTV() const { return CourseTV_; }
  TPatientCard* Card() const { return card_; }
  TFormContainer* FormContainer() const { return fcTV; }
  TResultsPage* Results() const { return tsResultsRR; }
  TNotesPage* Notes() const;
  QTabWidget* Pages() const { return PageControl1; }
  QWidget* IncompletePage() const { return TabSheet2; }
  QToolButton* ToggleButton() const { return sbPatientView; }
  TfmAboutPatient* AboutPatient() const { return fmAboutPatient_; }
  TfmFind* Find() const { return fmFind_; }
  TfmImportRR* ImportDialog() const { return fmImportRR_; }
  TfmLanguage* LanguageDialog() const { return fmLanguage_; }
  TfmDevice* DeviceDialog() const { return fmDevice_; }
  TSessionLauncher& Sessions() { return *sessions_; }
  const TPasswordStore& Password() const { return password_; }
  TfmSignalsview* Review() const { return review_; }
  // Created on first use.
  TfmDynamics* Dynamics() const { return dynamics_; }

  // The card's gender: "M", "W" or empty.
  QString GetCurrentPatientSex() const;
  void FillPatientTV();
  void FillCourse();
  // Saves the card when it holds unsaved edits. False when it could not be written (the
  // operator was told; the card keeps the values).
  bool SaveCard();
  // Saves the notes of an examination when edited.
  bool SaveRVEChanges(const TSeanceData* seance);
  // Notes, review, then the card. False when something could not be written.
  bool SaveChanges();
  void SetVisiblePatientInfo(bool visible);
  void SetPatientObservationView(bool patient, bool isRefresh);
  void sbPatientViewClick();
  bool IsPatientListShown() const;
  // The toggle button, the import command and the results pages follow the selection
  // (DecidePages); called whenever a list, its selection or an examination changes.
  // `bringResults`: the operator asked for an examination's results.
  void UpdatePages(bool bringResults = false);

  // Commands of the menus, the tool bar and the pages.
  void AddPatient();
  void DeletePatient();
  void PatientInformation();
  void FindPatient();
  void AddSeance();
  void DeleteSeance();
  // A beats-only examination of the selected participant from a file of RR intervals,
  // selected in the examination list afterwards.
  void ImportRR();
  void StartSeance();
  // The band of an interrupted examination: start it again (the kind it was recording),
  // or take what was recorded as the result.
  void RestartSeance();
  void MarkSeanceCompleted();
  void SessionButtonClick(int button);
  void DynamicsClick();
  void OpenHelp();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBar();
  void CreatePanels();
  void CreateDialogs();
  void Localize();
  void ReadSettings();
  void OnFirstShow();

  TExaminationHost MakeExaminationHost();
  void ConnectParticipant();
  // Leaving the card (focus, page, window) writes it.
  void OnFocusChanged(QWidget* old, QWidget* now);
  void OnPatientFocusChanged(int row, int previousRow);
  void OnSeanceFocusChanged(int row, int previousRow);
  void OnCardEdited(bool identifierChanged);
  void OnParticipantRenamed(const QString& oldID, const QString& newID);
  void OnParticipantPublished();
  // The participant the examinations are made for, from his saved record.
  std::optional<TExaminationParticipant> ChosenParticipant() const;
  // The selected examination, as the list and the results pages show it.
  const TSeanceData* ChosenSeance() const;
  // Shows the selected examination afresh: its session buttons, review and notes.
  void ShowSeance();
  // After a run: the list's row read again and the examination shown afresh.
  void AfterRun(const QString& id);
  void RemoveSeanceRow(int row);
  // The list's payload of `id` read again from its record and folder.
  void RefreshSeance(const QString& id);
  // The review frame: the session shown (empty: none) and its pending edits.
  void ReviewSetSessionID(const QString& sessionID);
  bool ReviewSaveChanges();
  void ShowError(const QString& text);
  void ShowWarning(const QString& text);

  TMainActions actions_;
  TMainTexts texts_;
  QStringList CfgFile;
  QMenu* mm1_ = nullptr;  // "Участники"
  QMenu* mm2_ = nullptr;  // "Обследования"
  QMenu* mm3_ = nullptr;  // "Настройки"
  QToolBar* toolBar_ = nullptr;

  std::unique_ptr<TPatientDatabase> db_;
  TPasswordStore password_;
  std::unique_ptr<TParticipantEditor> participant_;
  std::unique_ptr<TExaminationWorkflow> workflow_;
  bool shown_ = false;

  QSplitter* splitter_ = nullptr;
  QWidget* PatientsTab = nullptr;
  QLabel* lblListCaption = nullptr;
  QToolButton* sbPatientView = nullptr;
  TFormContainer* fcTV = nullptr;
  TfmPatientTV* fmPatientTV_ = nullptr;
  TfmCourseTV* fmCourseTV_ = nullptr;
  TPatientTV* PatientTV_ = nullptr;
  TCourseTV* CourseTV_ = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  TResultsPage* tsResultsRR = nullptr;
  TPatientCard* card_ = nullptr;
  QLabel* lblIncomplete = nullptr;
  QToolButton* btnStart = nullptr;

  TfmChangePwd* fmChangePwd_ = nullptr;
  TfmAboutPatient* fmAboutPatient_ = nullptr;
  TfmFind* fmFind_ = nullptr;
  THelpWindow* help_ = nullptr;
  TfmImportRR* fmImportRR_ = nullptr;
  TfmLanguage* fmLanguage_ = nullptr;
  TfmDevice* fmDevice_ = nullptr;
  std::unique_ptr<TSessionLauncher> sessions_;
  std::unique_ptr<TSavedBodySource> body_;
  TfmSignalsview* review_ = nullptr;
  TfmDynamics* dynamics_ = nullptr;
};

}  // namespace velmora
