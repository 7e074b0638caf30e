#include "app/main_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>

#include "app/localize.h"
#include "storage/lang.h"
#include "storage/program_paths.h"
#include "storage/settings.h"

namespace velmora {
namespace {

// Design client size; the window opens maximised and returns to this size when restored.
constexpr QSize kDesignSize(1138, 758);
constexpr int kToolBarHeight = 38;
constexpr QSize kToolBarImage(32, 32);

}  // namespace

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("fmMain"));
  setWindowTitle(QStringLiteral("Velmora"));
  resize(kDesignSize);
  setCentralWidget(new QWidget(this));
  centralWidget()->setObjectName(QStringLiteral("ClientPanel"));

  actions_ = CreateMainActions(this);
  CreateMenus();
  CreateToolBar();
  Localize();

  setWindowState(windowState() | Qt::WindowMaximized);
  ReadSettings();

  // Numbers are shown with a decimal comma; stored numbers keep their ".".
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

TfmMain::~TfmMain() = default;

void TfmMain::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  mm1_ = bar->addMenu(QStringLiteral("Участники"));
  mm1_->setObjectName(QStringLiteral("mm1"));
  mm1_->addAction(actions_.AddPatient);
  mm1_->addAction(actions_.DeletePatient);
  mm1_->addAction(actions_.PatientInfo);
  mm1_->addAction(actions_.FindPatient);

  mm2_ = bar->addMenu(QStringLiteral("Обследования"));
  mm2_->setObjectName(QStringLiteral("mm2"));
  mm2_->addAction(actions_.AddSeance);
  mm2_->addAction(actions_.DeleteSeance);

  mm3_ = bar->addMenu(QStringLiteral("Настройки"));
  mm3_->setObjectName(QStringLiteral("mm3"));
  mm3_->addAction(actions_.Emulation);
  connect(actions_.Emulation, &QAction::toggled, this, [](bool on) { SetEmulationDevice(on); });

  connect(actions_.Help, &QAction::triggered, this, &TfmMain::OpenHelp);
}

void TfmMain::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(kToolBarImage);
  toolBar_->setFixedHeight(kToolBarHeight);
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar_->addAction(actions_.AddPatient);
  toolBar_->addAction(actions_.DeletePatient);
  toolBar_->addAction(actions_.FindPatient);
  toolBar_->addSeparator();
  toolBar_->addAction(actions_.AddSeance);
  toolBar_->addAction(actions_.DeleteSeance);
  toolBar_->addAction(actions_.Help);
}

void TfmMain::Localize() {
  LocalizeCaption(this, u"mf.caption");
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
  texts_.msg2 = LangText(u"mf.msg2", QStringLiteral("Участник \"%s\" будет удалён.Удалить?"));
}

void TfmMain::ReadSettings() {
  const TSettingsFile file =
      ReadSettingsFile(ProgramPaths().OptionsFile, ProgramPaths().SoundsFolder);
  CfgFile = file.CfgFile;
  SetSettings(file.Values);
  const QSignalBlocker quiet(actions_.Emulation);
  actions_.Emulation->setChecked(Settings().EmulationDevice);
}

void TfmMain::OpenHelp() {
  const QString help = ProgramPaths().HelpFile;
  if (!help.isEmpty() && QFileInfo(help).isFile()) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(help));
  }
}

}  // namespace velmora
