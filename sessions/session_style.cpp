/*
 * Supplies the look of the session windows: a style sheet, icons painted at run time, and a helper
 * that makes a widget pick up a changed property. The sheet finds its widgets by object name, and
 * the start button's colour by its "state" property, so the names and values set in the window
 * code have to match the selectors here. The icons share one canvas size, so their coordinates are
 * all on a 40 by 40 grid.
 */
#include "sessions/session_style.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace velmora {
namespace {

QPixmap Canvas() {
  // A new pixmap holds undefined pixels, so it is cleared to transparent before anything is
  // painted; the button's colour then shows around the drawing.
  QPixmap pixmap(40, 40);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

// A selector that matches no object name is ignored without an error, so renaming a widget
// silently loses its look. The start button's plain rule is the green idle look, as "idle" has no
// rule of its own; "countdown" and "recording" override its colours.
QString SessionStyleSheet() {
  return QStringLiteral(R"(
#sLabelFX11 { background: #22384f; color: white; font-size: 15pt; font-weight: 600;
              padding: 10px 18px; }
#lNotice { background: #fff4d6; color: #6b4200; border-bottom: 1px solid #efd08a;
           padding: 6px 18px; }
#pBottom { background: #eef1f4; border-top: 1px solid #d3d9df; }
#lTime1, #lTime2, #lTimeSlash { font-size: 14pt; color: #333a44; }
#lTime1 { font-weight: 600; }
#lBeats, #lHeartRate { font-size: 14pt; color: #333a44; padding-left: 8px; }
QProgressBar#gTime { border: 1px solid #c5ccd3; border-radius: 6px; background: white; }
QProgressBar#gTime::chunk { background: #2e8b57; border-radius: 5px; }
QPushButton#sbStart { font-size: 11pt; font-weight: 600; padding: 6px 18px; border-radius: 6px;
                      border: 1px solid #1f6f43; background: #2e8b57; color: white; }
QPushButton#sbStart:hover { background: #34995f; }
QPushButton#sbStart[state="countdown"] { background: #e59400; border-color: #b87500;
                                         font-size: 17pt; }
QPushButton#sbStart[state="recording"] { background: #c62828; border-color: #8e1c1c; }
QPushButton#sbStart[state="recording"]:hover { background: #d63a3a; }
QToolButton#bSetup { padding: 6px 12px; border-radius: 6px; border: 1px solid #c5ccd3;
                     background: white; }
QToolButton#bSetup:checked { background: #dde6ef; }
#pSetup { border-left: 1px solid #d3d9df; }
#pSetupBody { background: #f7f8fa; }
#lSetupHeading { font-size: 13pt; font-weight: 600; color: #22384f; }
#pSetupBody QGroupBox { font-weight: 600; border: 1px solid #d3d9df; border-radius: 6px;
                        margin-top: 10px; padding-top: 6px; background: white; }
#pSetupBody QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
#pSetupBody QGroupBox QLabel, #pSetupBody QGroupBox QCheckBox { font-weight: normal; }
#LFlowersCnt { font-size: 44pt; font-weight: 700; color: #2e7d32; }
#lFlowers { font-size: 12pt; color: #333a44; }
QTabWidget#PageControl1::pane { border: none; }
QTabWidget#PageControl1 > QTabBar::tab { padding: 8px 26px; font-size: 11pt; color: #4a5560;
    background: #e8ecf0; border: 1px solid #d3d9df; border-bottom: none; margin-right: 2px;
    border-top-left-radius: 6px; border-top-right-radius: 6px; }
QTabWidget#PageControl1 > QTabBar::tab:selected { background: white; color: #22384f;
    font-weight: 600; }
#pMediaSide { background: #f7f8fa; border-left: 1px solid #d3d9df; }
)");
}

QIcon RecordIcon() {
  QPixmap pixmap = Canvas();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 3));
  painter.setBrush(QColor(0xe5, 0x39, 0x35));
  // The 3-unit pen is centred on the outline, so the dot reaches from 2.5 to 37.5 and its white
  // rim is not cut off by the canvas.
  painter.drawEllipse(QRectF(4, 4, 32, 32));
  return QIcon(pixmap);
}

QIcon StopIcon() {
  QPixmap pixmap = Canvas();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // 26 units with a margin of 7 on each side fill the 40 exactly. The square is white, so it needs
  // a coloured button behind it to be visible.
  painter.drawRoundedRect(QRectF(7, 7, 26, 26), 4, 4);
  return QIcon(pixmap);
}

QIcon SettingsIcon() {
  QPixmap pixmap = Canvas();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x33, 0x3a, 0x44);
  painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  // The x position of each slider's knob; row i lies at y = 9 + 11 * i, that is 9, 20 and 31.
  const double knobs[] = {12, 26, 18};
  for (int i = 0; i < 3; ++i) {
    const double y = 9 + i * 11;
    painter.drawLine(QPointF(5, y), QPointF(35, y));
  }
  // The knobs come in a second pass with a white fill, so that each covers the piece of line
  // beneath it.
  painter.setBrush(Qt::white);
  painter.setPen(QPen(ink, 2.5));
  for (int i = 0; i < 3; ++i) {
    painter.drawEllipse(QPointF(knobs[i], 9 + i * 11), 4.5, 4.5);
  }
  return QIcon(pixmap);
}

// Qt does not match property selectors again when a property changes. Removing the style and
// applying it anew forces that, so this has to follow each change of "state".
void RefreshStyle(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

}  // namespace velmora
