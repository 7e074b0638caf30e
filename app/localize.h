#pragma once

// Localising a window's texts once, when it is created: each text becomes its
// translation, with the design text as the fallback.

#include <QString>
#include <QStringView>

class QAction;
class QMenu;
class QWidget;

namespace velmora {

// Caption of an action from `id`; its hint (tool tip and status tip) becomes the caption.
void LocalizeAction(QAction* action, QStringView id);

// Title of a menu from `id`.
void LocalizeMenu(QMenu* menu, QStringView id);

// Window caption from `id`.
void LocalizeCaption(QWidget* window, QStringView id);

}  // namespace velmora
