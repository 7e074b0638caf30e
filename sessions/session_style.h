#pragma once

// The session windows' look: one style sheet and the few pictures drawn in code.

#include <QIcon>
#include <QString>

class QWidget;

namespace velmora {

QString SessionStyleSheet();
QIcon RecordIcon();    // start button, idle: a red dot
QIcon StopIcon();      // start button, recording: a white square
QIcon SettingsIcon();  // settings button: three sliders
// Re-applies the style sheet after a dynamic property changed.
void RefreshStyle(QWidget* widget);

}  // namespace velmora
