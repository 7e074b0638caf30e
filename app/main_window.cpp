/*
 * Builds the main window, starts it up and shuts it down. The constructor creates the actions
 * first, then the menus, tool bar and panels that show them, translates the finished texts, reads
 * the settings, and only then creates the database, the controllers, the review frame and the
 * dialogs. The database is opened and the participant list filled on the first show. User input
 * reaches the other methods through the signal connections made here. Closing first saves pending
 * edits and can be cancelled; the destructor cuts connections before the members behind them are
 * destroyed.
 */
#include "app/main_window.h"

#include "app/help_window.h"
#include "app/manual_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/data_tree.h"
#include "app/find_dialog.h"
#include "app/form_container.h"
#include "app/import_rr_dialog.h"
#include "app/list_forms.h"
#include "app/localize.h"
#include "app/notes_page.h"
#include "app/password_dialogs.h"
#include "app/patient_card.h"
#include "app/patient_database.h"
#include "app/results_page.h"
#include "app/session_launcher.h"
#include "app/settings_dialogs.h"
#include "app/settings_menu.h"
#include "app/toolbar_icons.h"
#include "app/user_settings.h"
#include "review/signalsview.h"
#include "storage/lang.h"
#include "storage/name_value_lines.h"
#include "storage/program_paths.h"
#include "storage/settings.h"

namespace velmora {
namespace {

// Design client size; the window opens maximised and returns to this size when restored.
constexpr QSize kDesignSize(1138, 758);
// Leaves 6 pixels beyond the 32-pixel images, 3 above and 3 below when centred.
constexpr int kToolBarHeight = 38;
constexpr QSize kToolBarImage(32, 32);
constexpr int kPatientsTabWidth = 300;

}  // namespace

// The order of the steps matters, since later ones use pointers set by earlier ones without a null
// check. `CreatePanels` needs `actions_`; `Localize` reads the design texts of menus and tabs as
// fallbacks; `CreateDialogs` needs `CfgFile` from `ReadSettings` and the participant tree from
// `CreatePanels`.
TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("fmMain"));
  setWindowTitle(QStringLiteral("Velmora"));
  resize(kDesignSize);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);

  actions_ = CreateMainActions(this);
  CreateMenus();
  CreateToolBar();
  CreatePanels();
  Localize();

  setWindowState(windowState() | Qt::WindowMaximized);
  ReadSettings();

  // Numbers are shown with a decimal comma; stored numbers keep their ".".
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

  // The editor and, further down, the workflow are built on `*db_`, and `body_` on the editor.
  // Members are destroyed in reverse order of declaration, so the class must keep declaring `db_`
  // before the editor and the workflow, and the editor before `body_`.
  db_ = std::make_unique<TPatientDatabase>(ProgramPaths().DBRoot);
  participant_ = std::make_unique<TParticipantEditor>(*db_);

  // The review frame on the page "ВРС", reading the saved participant record.
  body_ = std::make_unique<TSavedBodySource>(participant_.get());
  review_ = new TfmSignalsview(tsResultsRR->ReviewHost(), ProgramPaths().ResFolder);
  review_->setObjectName(QStringLiteral("fmSignalsview"));
  tsResultsRR->ReviewHost()->layout()->addWidget(review_);
  review_->SetDatabase(&db_->Db());
  review_->SetBodySource(body_.get());
  // Evaluated at each call, so a report gets the record as last saved, not values still being
  // typed, together with the card's current visibility of details.
  review_->SetCardSource(
      [this] { return ReportCardOf(participant_->Saved(), card_->DetailsVisible()); });
  PageControl1->setCurrentIndex(0);
  tsResultsRR->Pages()->setCurrentIndex(0);

  CreateDialogs();
  workflow_ = std::make_unique<TExaminationWorkflow>(*db_, MakeExaminationHost());
  ConnectParticipant();
}

TfmMain::~TfmMain() {
  // Nothing may reach the database or the controllers once they are gone: the child
  // widgets are deleted after them, and a page or a list may still signal then.
  for (QObject* sender : std::initializer_list<QObject*>{
           qApp, PageControl1, card_, &PatientTV_->Model(), &CourseTV_->Model(),
           PatientTV_->selectionModel(), CourseTV_->selectionModel()}) {
    // This also removes the connections to lambdas, because `this` is their context object. One of
    // them calls `SaveCard` when the tab page changes.
    sender->disconnect(this);
  }
  // The review frame is a child widget and still exists when `db_` is gone, so the address given
  // to it in the constructor is withdrawn here.
  review_->SetDatabase(nullptr);
  // Destroyed now, while the other members still exist; left to the automatic order, it would go
  // after `body_`.
  sessions_.reset();
}

// Connects the commands as well as building the menus. The dialogs do not exist yet at this point,
// so the lambdas capture `this` and read `fmLanguage_` and `fmDevice_` only when the command is
// triggered.
void TfmMain::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  mm1_ = bar->addMenu(QStringLiteral("Участники"));
  mm1_->setObjectName(QStringLiteral("mm1"));
  mm1_->addAction(actions_.AddPatient);
  mm1_->addAction(actions_.DeletePatient);
  mm1_->addAction(actions_.PatientInfo);
  mm1_->addAction(actions_.FindPatient);
  // Belonging to a menu of this window is also what makes Ctrl+S work: a shortcut has no effect
  // while its action is attached to no widget.
  mm1_->addAction(actions_.SaveCard);

  mm2_ = bar->addMenu(QStringLiteral("Обследования"));
  mm2_->setObjectName(QStringLiteral("mm2"));
  mm2_->addAction(actions_.AddSeance);
  mm2_->addAction(actions_.DeleteSeance);
  mm2_->addSeparator();
  mm2_->addAction(actions_.ImportRR);

  mm3_ = bar->addMenu(QStringLiteral("Настройки"));
  mm3_->setObjectName(QStringLiteral("mm3"));
  mm3_->addAction(actions_.Language);
  mm3_->addAction(actions_.Device);
  mm3_->addSeparator();
  mm3_->addAction(actions_.Emulation);
  // `toggled` also fires when code changes the check mark, not only on a click; `ReadSettings`
  // blocks it for that reason.
  connect(actions_.Emulation, &QAction::toggled, this, [](bool on) { SetEmulationDevice(on); });
  connect(actions_.Language, &QAction::triggered, this,
          [this] { ChooseLanguage(this, *fmLanguage_, *OpenUserSettings()); });
  connect(actions_.Device, &QAction::triggered, this,
          [this] { ChooseDevice(this, *fmDevice_, *OpenUserSettings(), actions_.Emulation); });

  connect(actions_.AddPatient, &QAction::triggered, this, &TfmMain::AddPatient);
  connect(actions_.DeletePatient, &QAction::triggered, this, &TfmMain::DeletePatient);
  connect(actions_.PatientInfo, &QAction::triggered, this, &TfmMain::PatientInformation);
  connect(actions_.FindPatient, &QAction::triggered, this, &TfmMain::FindPatient);
  connect(actions_.AddSeance, &QAction::triggered, this, &TfmMain::AddSeance);
  connect(actions_.DeleteSeance, &QAction::triggered, this, &TfmMain::DeleteSeance);
  connect(actions_.ImportRR, &QAction::triggered, this, &TfmMain::ImportRR);
  connect(actions_.SaveCard, &QAction::triggered, this, [this] { SaveChanges(); });
  connect(actions_.Help, &QAction::triggered, this, &TfmMain::OpenHelp);
}

void TfmMain::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(kToolBarImage);
  toolBar_->setFixedHeight(kToolBarHeight);
  // Otherwise a right click would reach the main window, whose standard pop-up menu lets the user
  // hide the tool bar.
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar_->addAction(actions_.AddPatient);
  toolBar_->addAction(actions_.DeletePatient);
  toolBar_->addAction(actions_.FindPatient);
  toolBar_->addSeparator();
  toolBar_->addAction(actions_.AddSeance);
  toolBar_->addAction(actions_.DeleteSeance);
  toolBar_->addAction(actions_.Help);
}

// Creates both sides of the splitter and makes the connections of the lists, the card and the
// pages. The page order set here is relied on elsewhere by number: 0 is the card, 1 the prompt, 2
// the results.
void TfmMain::CreatePanels() {
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setHandleWidth(3);
  splitter_->setChildrenCollapsible(false);
  setCentralWidget(splitter_);

  // Left: the caption bar with the toggle button, then the form container.
  PatientsTab = new QWidget(splitter_);
  PatientsTab->setObjectName(QStringLiteral("PatientsTab"));
  // An explicit minimum replaces the one derived from the contents, so the panel can be dragged as
  // narrow as 20 pixels. It cannot vanish, because the splitter does not collapse its children.
  PatientsTab->setMinimumWidth(20);
  auto* left = new QVBoxLayout(PatientsTab);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  auto* captionBar = new QWidget(PatientsTab);
  captionBar->setObjectName(QStringLiteral("pnlListCaption"));
  // A plain child widget does not paint its own background, so without this the blue set in the
  // palette below would not show.
  captionBar->setAutoFillBackground(true);
  QPalette captionPalette = captionBar->palette();
  captionPalette.setColor(QPalette::Window, QColor(0x3A, 0x5F, 0x8F));
  captionPalette.setColor(QPalette::WindowText, Qt::white);
  captionBar->setPalette(captionPalette);
  captionBar->setFixedHeight(34);
  auto* captionRow = new QHBoxLayout(captionBar);
  captionRow->setContentsMargins(4, 0, 4, 0);
  lblListCaption = new QLabel(captionBar);
  lblListCaption->setObjectName(QStringLiteral("lblListCaption"));
  QFont captionFont = lblListCaption->font();
  captionFont.setBold(true);
  captionFont.setPixelSize(15);
  lblListCaption->setFont(captionFont);
  sbPatientView = new QToolButton(captionBar);
  sbPatientView->setObjectName(QStringLiteral("sbPatientView"));
  sbPatientView->setIconSize(QSize(24, 24));
  sbPatientView->setAutoRaise(true);
  // A light face: the images are drawn in the caption bar's own blue.
  sbPatientView->setStyleSheet(QStringLiteral(
      "QToolButton { background: #E6ECF4; border: 1px solid #9FB3CC; border-radius: 4px; }"
      "QToolButton:hover { background: #FFFFFF; }"));
  sbPatientView->setIcon(ToggleImage(false));
  // Hidden until a participant is chosen; see `ToggleVisible` in DecidePages.
  sbPatientView->setVisible(false);
  connect(sbPatientView, &QToolButton::clicked, this, &TfmMain::sbPatientViewClick);
  captionRow->addWidget(lblListCaption, 1);
  captionRow->addWidget(sbPatientView);
  left->addWidget(captionBar);
  fcTV = new TFormContainer(PatientsTab);
  left->addWidget(fcTV, 1);

  fmPatientTV_ = new TfmPatientTV;
  fmCourseTV_ = new TfmCourseTV;
  fcTV->AddForm(fmPatientTV_);
  fcTV->AddForm(fmCourseTV_);
  PatientTV_ = fmPatientTV_->Tree();
  CourseTV_ = fmCourseTV_->Tree();

  // Participant list: pop-up menu, focus handling, double click toggles the list.
  PatientTV_->setContextMenuPolicy(Qt::ActionsContextMenu);
  PatientTV_->addAction(actions_.AddPatient);
  PatientTV_->addAction(actions_.DeletePatient);
  // The connection belongs to the tree's present selection model. Calling setModel on the tree
  // later would install a new one and silently lose this connection. An invalid index becomes row
  // -1: choosing row 5 after row 3 passes (5, 3), a first choice of row 5 passes (5, -1), and an
  // emptied list passes -1 as the current row.
  connect(PatientTV_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            OnPatientFocusChanged(current.isValid() ? current.row() : -1,
                                  previous.isValid() ? previous.row() : -1);
          });
  connect(PatientTV_, &QTreeView::doubleClicked, this, &TfmMain::sbPatientViewClick);
  connect(CourseTV_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            OnSeanceFocusChanged(current.isValid() ? current.row() : -1,
                                 previous.isValid() ? previous.row() : -1);
          });

  // Right: the card, the prompt of an incomplete examination and the results.
  PageControl1 = new QTabWidget(splitter_);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* cardLayout = new QVBoxLayout(TabSheet1);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  card_ = new TPatientCard(TabSheet1);
  cardLayout->addWidget(card_);
  connect(card_, &TPatientCard::Edited, this,
          [this](bool identifierChanged, bool) { OnCardEdited(identifierChanged); });

  TabSheet2 = new QWidget(PageControl1);
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  auto* incomplete = new QVBoxLayout(TabSheet2);
  incomplete->setContentsMargins(40, 40, 40, 40);
  lblIncomplete = new QLabel(TabSheet2);
  lblIncomplete->setObjectName(QStringLiteral("lbl24"));
  QFont incompleteFont(QStringLiteral("Arial"));
  incompleteFont.setPixelSize(21);
  lblIncomplete->setFont(incompleteFont);
  lblIncomplete->setWordWrap(true);
  btnStart = new QToolButton(TabSheet2);
  btnStart->setObjectName(QStringLiteral("btnStart"));
  btnStart->setIcon(MakeToolbarIcon(TToolbarIcon::Start));
  btnStart->setIconSize(QSize(40, 40));
  btnStart->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnStart->setLayoutDirection(Qt::RightToLeft);  // the image on the right
  btnStart->setFont(incompleteFont);
  btnStart->setMinimumHeight(64);
  connect(btnStart, &QToolButton::clicked, this, &TfmMain::StartSeance);
  incomplete->addWidget(lblIncomplete);
  incomplete->addSpacing(24);
  // The layout resolves the alignment by the button's own direction, which is right-to-left here.
  // Without AlignAbsolute, AlignLeft would be mirrored and the button would sit at the right edge.
  incomplete->addWidget(btnStart, 0, Qt::AlignLeft | Qt::AlignAbsolute);
  incomplete->addStretch(1);

  tsResultsRR = new TResultsPage(PageControl1);
  tsResultsRR->setObjectName(QStringLiteral("tsResultsRR"));
  connect(tsResultsRR, &TResultsPage::SessionClicked, this, &TfmMain::SessionButtonClick);
  connect(tsResultsRR, &TResultsPage::DynamicsClicked, this, &TfmMain::DynamicsClick);
  connect(tsResultsRR, &TResultsPage::RestartClicked, this, &TfmMain::RestartSeance);
  connect(tsResultsRR, &TResultsPage::MarkCompletedClicked, this, &TfmMain::MarkSeanceCompleted);

  PageControl1->addTab(TabSheet1, QStringLiteral("Информация"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Результаты обследования"));
  PageControl1->addTab(tsResultsRR, QStringLiteral("Результаты обследования"));
  // Pages 1 and 2 start hidden and share one caption, so they look like a single tab. DecidePages
  // never asks for both: with an examination exactly one of them applies, without one neither
  // does.
  PageControl1->setTabVisible(1, false);
  PageControl1->setTabVisible(2, false);
  // Leaving the card's page writes the card.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (index != PageControl1->indexOf(TabSheet1)) {
      SaveCard();
    }
  });

  splitter_->addWidget(PatientsTab);
  splitter_->addWidget(PageControl1);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  // 300 pixels for the lists and 1138 - 300 = 838 for the pages. With stretch factors 0 and 1, the
  // width gained by maximising goes to the pages.
  splitter_->setSizes({kPatientsTabWidth, kDesignSize.width() - kPatientsTabWidth});
}

// Must run after the menus and panels are created, since their present texts serve as fallbacks.
// Texts needed later, such as questions and hints, are looked up once and kept in `texts_`.
void TfmMain::Localize() {
  LocalizeCaption(this, u"mf.caption");
  // Until a display name is set, Qt returns the application name here, so the fallback is the name
  // given in `main`.
  QGuiApplication::setApplicationDisplayName(
      LangText(u"app.title", QGuiApplication::applicationDisplayName()));
  LocalizeMenu(mm1_, u"mf.mm1");
  LocalizeMenu(mm2_, u"mf.mm2");
  LocalizeMenu(mm3_, u"mf.mm3");
  LocalizeMainActions(actions_);

  texts_.l1 = LangText(u"mf.l1", QStringLiteral("Показать список участников"));
  texts_.l2 = LangText(u"mf.l2", QStringLiteral("Показать список обследований\r\n"
                                                "для указанного участника"));
  texts_.l3 = LangText(u"mf.l3", QStringLiteral("Обследования"));
  texts_.l4 = LangText(u"mf.l4", QStringLiteral("Участники"));
  texts_.msg1 = LangText(u"mf.msg1", QStringLiteral("Безымянный"));
  texts_.msg2 = LangText(u"mf.msg2", QStringLiteral("Участник \"%s\" будет удалён. Удалить?"));
  texts_.msg4 = LangText(u"mf.msg4", QStringLiteral("Укажите, пожалуйста, тест"));
  texts_.msg20 =
      LangText(u"mf.msg20", QStringLiteral("Укажите, пожалуйста, участника тестирования"));
  texts_.msg21 = LangText(u"mf.msg21", QStringLiteral("Удалить обследование?"));
  texts_.msg22 = LangText(u"mf.msg22", QStringLiteral("Не найдены данные:\r\n%s"));

  PageControl1->setTabText(0, LangText(u"mf.tab1", PageControl1->tabText(0)));
  const QString results = LangText(u"mf.tab2", PageControl1->tabText(1));
  PageControl1->setTabText(1, results);
  PageControl1->setTabText(2, results);
  lblIncomplete->setText(LangText(
      u"mf.l24", QStringLiteral("Данное обследование не завершено.\r\nНажмите кнопку ниже, чтобы "
                                "начать или \r\nпродолжить обследование.")));
  btnStart->setText(LangText(u"mf.btn1", QStringLiteral("Начать обследование      ")));
}

// Applies the options file, with a remembered device choice laid over its values, and keeps the
// file's lines in `CfgFile` for `CreateDialogs`. Without a remembered choice the file's values are
// used as they are.
void TfmMain::ReadSettings() {
  const TSettingsFile file =
      ReadSettingsFile(ProgramPaths().OptionsFile, ProgramPaths().SoundsFolder);
  CfgFile = file.CfgFile;
  // The device chosen in the program outranks the installation's file.
  const std::optional<TDeviceChoice> remembered = ReadUserChoices(*OpenUserSettings()).Device;
  SetSettings(remembered ? WithDeviceChoice(file.Values, *remembered) : file.Values);
  // Setting the check mark only mirrors the settings just applied. Unblocked, a change from off to
  // on would emit `toggled` and call `SetEmulationDevice` again.
  const QSignalBlocker quiet(actions_.Emulation);
  actions_.Emulation->setChecked(Settings().EmulationDevice);
}

// The password store is loaded before the participant information dialog receives it, and the
// change-password dialog is created first because that dialog takes a pointer to it.
void TfmMain::CreateDialogs() {
  // The default password is a setting of the installation; an empty one counts as none.
  std::optional<QString> defaultPassword;
  const QString configured = ValueOfName(CfgFile, kDefaultPasswordKey);
  if (!configured.isEmpty()) {
    defaultPassword = configured;
  }
  password_.Load(ProgramPaths().PasswordFile, defaultPassword);

  fmChangePwd_ = new TfmChangePwd(this);
  fmAboutPatient_ = new TfmAboutPatient(password_, fmChangePwd_, this);
  // The search works on the participant tree, so the callback brings that list forward.
  // `sbPatientViewClick` switches between the two lists, hence the test: without it, a search
  // started from the participant list would switch away from it.
  fmFind_ = new TfmFind(
      PatientTV_,
      [this] {
        if (!IsPatientListShown()) {
          sbPatientViewClick();
        }
      },
      this);
  sessions_ = std::make_unique<TSessionLauncher>(this);
  fmImportRR_ = new TfmImportRR(this);
  fmLanguage_ = new TfmLanguage(this);
  fmDevice_ = new TfmDevice(this);
}

// Qt sends this event again whenever the window is shown anew, for example after being minimised.
// The flag is set before the start-up work, so a show event arriving during that work cannot start
// it twice.
void TfmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    OnFirstShow();
  }
}

// Start-up work left until the window is visible. The hint and the caption are set by hand to
// those of the participant list, which is the one shown first. The database is opened before the
// list is filled from it, and `UpdatePages` comes last because it depends on the resulting
// selection.
void TfmMain::OnFirstShow() {
  // Shown without the password only where the installation sets none.
  SetVisiblePatientInfo(!password_.Configured());
  sbPatientView->setToolTip(texts_.l2);
  lblListCaption->setText(QStringLiteral("  ") + texts_.l4);
  fcTV->ShowForm(fmPatientTV_, TFormTransition::ftAlpha, 500);
  PatientTV_->setFocus();
  db_->Open();
  FillPatientTV();
  toolBar_->update();
  UpdatePages();
}

// When everything is saved, the window closes without a question. After a failure the operator
// decides: Close drops what could not be written, while Cancel keeps the window open.
void TfmMain::closeEvent(QCloseEvent* event) {
  db_->Db().OnIDChanged = nullptr;
  if (!SaveChanges()) {
    QMessageBox box(
        QMessageBox::Critical, windowTitle(),
        LangText(u"mf.msg.close", QStringLiteral("Не всё удалось сохранить (см. предыдущее "
                                                 "сообщение). Закрыть программу без сохранения?")),
        QMessageBox::Close | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape counts as Cancel, so only an explicit choice of Close gives up the unsaved edits. The
    // early return also leaves the search dialog open.
    if (box.exec() != QMessageBox::Close) {
      event->ignore();  // nothing typed is lost: the window stays
      return;
    }
  }
  fmFind_->close();
  QMainWindow::closeEvent(event);
}

// The manual is picked by the language in use when help is first opened, and the same window
// serves until the program ends. Showing a window that is already visible does not bring it
// forward, so it is raised and activated as well.
void TfmMain::OpenHelp() {
  // One help window, shown again where it was; it says itself when no manual is installed.
  if (help_ == nullptr)
    help_ = new THelpWindow(ManualFile(ProgramPaths().ProgramFolder, LanguageName()), this);
  help_->show();
  help_->raise();
  help_->activateWindow();
}

// Returns only when the operator has closed the box. `exec` runs its own event loop meanwhile, so
// other events, focus changes among them, are handled before the caller continues.
void TfmMain::ShowError(const QString& text) {
  QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
  box.exec();
}

void TfmMain::ShowWarning(const QString& text) {
  QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
  box.exec();
}

// Defined here because the header only declares TResultsPage and cannot call its methods.
TNotesPage* TfmMain::Notes() const {
  return tsResultsRR->Notes();
}

}  // namespace velmora
