#pragma once

// The main window `TfmMain`: the program's shell and its only long-lived window. This
// file holds its creation (texts, menus, tool bar, settings) and the commands that need
// nothing else; the lists, the card and the review join it as they are built.

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "app/main_actions.h"

class QMenu;
class QToolBar;

namespace velmora {

// Texts the window keeps after creation, each looked up once.
struct TMainTexts {
  QString l1;    // "mf.l1": toggle hint while the examination list is shown
  QString l2;    // "mf.l2": toggle hint while the participant list is shown
  QString l3;    // "mf.l3": list caption of the examination list
  QString l4;    // "mf.l4": list caption of the participant list
  QString msg1;  // "mf.msg1": name of a new participant
  QString msg2;  // "mf.msg2": confirmation before deleting a participant (%s: name)
};

class TfmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window: localised texts, menus and tool bar, maximised, settings read
  // from "options.ini", the display locale's decimal separator set to ",".
  explicit TfmMain(QWidget* parent = nullptr);
  ~TfmMain() override;

  const TMainActions& Actions() const { return actions_; }
  const TMainTexts& Texts() const { return texts_; }
  // The settings file's lines, kept for the window's lifetime.
  const QStringList& ConfigLines() const { return CfgFile; }

 private:
  void CreateMenus();
  void CreateToolBar();
  void Localize();
  void ReadSettings();
  void OpenHelp();

  TMainActions actions_;
  TMainTexts texts_;
  QStringList CfgFile;
  QMenu* mm1_ = nullptr;  // "Участники"
  QMenu* mm2_ = nullptr;  // "Обследования"
  QMenu* mm3_ = nullptr;  // "Настройки"
  QToolBar* toolBar_ = nullptr;
};

}  // namespace velmora
