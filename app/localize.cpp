/*
 * Passes the current text of each action, menu or window as the fallback of its lookup.
 */
#include "app/localize.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "storage/lang.h"

namespace velmora {

void LocalizeAction(QAction* action, QStringView id) {
  action->setText(LangText(id, action->text()));
  // Read back after setText, so both hints carry the translated caption.
  action->setToolTip(action->text());
  action->setStatusTip(action->text());
}

void LocalizeMenu(QMenu* menu, QStringView id) {
  menu->setTitle(LangText(id, menu->title()));
}

void LocalizeCaption(QWidget* window, QStringView id) {
  window->setWindowTitle(LangText(id, window->windowTitle()));
}

}  // namespace velmora
