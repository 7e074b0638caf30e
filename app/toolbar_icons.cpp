/*
 * Paints the tool-bar and list images in code instead of loading picture files. MakeToolbarIcon
 * prepares a transparent square and picks the drawing functions for the icon, and these paint one
 * over another with the same painter. A base picture such as the person or the sheet comes first
 * and its badge or sign after it, so the order of calls decides what covers what. Each function
 * sets the pen and brush it needs, since the painter keeps whatever the previous one left.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace velmora {
namespace {

// The coordinates in the drawing functions are plain numbers for a 64 x 64 square and do not scale
// with this constant.
constexpr int kSize = 64;  // drawn large, scaled down crisply to 32 x 32

const QColor kPerson(0x3A, 0x5F, 0x8F);
const QColor kSheet(0xFA, 0xFA, 0xF7);
const QColor kLine(0x55, 0x55, 0x55);
const QColor kAdd(0x2E, 0x9B, 0x3E);
const QColor kDelete(0xC8, 0x32, 0x32);
const QColor kInfo(0x2D, 0x7F, 0xD0);

void DrawPerson(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kPerson);
  p.drawEllipse(QRectF(18, 6, 22, 22));
  QPainterPath body;
  body.moveTo(6, 58);
  // The curve peaks at x = 29, y = 41.5, centred under the head, whose middle is also at x = 29
  // and whose lower edge is at y = 28.
  body.cubicTo(6, 36, 52, 36, 52, 58);
  body.closeSubpath();
  p.drawPath(body);
}

void DrawSheet(QPainter& p) {
  QPainterPath page;
  page.moveTo(10, 4);
  page.lineTo(38, 4);
  // The slanted edge from (38, 4) to (50, 16) cuts off the upper right corner of the page.
  page.lineTo(50, 16);
  page.lineTo(50, 60);
  page.lineTo(10, 60);
  page.closeSubpath();
  p.setPen(QPen(kLine, 2.5));
  p.setBrush(kSheet);
  p.drawPath(page);
  // A heart-rhythm trace across the page.
  QPainterPath trace;
  trace.moveTo(14, 34);
  trace.lineTo(22, 34);
  trace.lineTo(26, 20);
  trace.lineTo(31, 46);
  trace.lineTo(35, 34);
  trace.lineTo(46, 34);
  p.setPen(QPen(kDelete, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // drawPath fills open paths too, so without this the trace would be filled with the sheet
  // colour.
  p.setBrush(Qt::NoBrush);
  p.drawPath(trace);
}

// A round badge in the lower right corner with a plus, a minus or an "i".
void DrawBadge(QPainter& p, const QColor& colour, char sign) {
  const QRectF badge(34, 34, 28, 28);
  // The white rim sets the badge apart from the picture beneath it.
  p.setPen(QPen(Qt::white, 3));
  p.setBrush(colour);
  p.drawEllipse(badge);
  p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
  const QPointF c = badge.center();
  if (sign == 'i') {
    // A single point drawn with a round pen 5 wide becomes the dot of the "i".
    p.drawPoint(QPointF(c.x(), c.y() - 7));
    p.drawLine(QPointF(c.x(), c.y() - 1), QPointF(c.x(), c.y() + 8));
    return;
  }
  // The horizontal bar serves both signs: "+" adds the upright below, and any other character
  // except "i" stays a minus.
  p.drawLine(QPointF(c.x() - 8, c.y()), QPointF(c.x() + 8, c.y()));
  if (sign == '+') {
    p.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() + 8));
  }
}

void DrawMagnifier(QPainter& p) {
  p.setPen(QPen(kLine, 6, Qt::SolidLine, Qt::RoundCap));
  // The handle is drawn before the lens, so the lens covers its inner end. The lens is centred on
  // (38, 38) with radius 12, and its edge on the diagonal lies near (46.5, 46.5), just past the
  // handle's start.
  p.drawLine(QPointF(46, 46), QPointF(59, 59));
  p.setPen(QPen(kLine, 4));
  // The alpha of 220 lets the person behind show faintly through the glass.
  p.setBrush(QColor(0xDD, 0xEE, 0xFF, 220));
  p.drawEllipse(QRectF(26, 26, 24, 24));
}

void DrawHelp(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInfo);
  p.drawEllipse(QRectF(4, 4, 56, 56));
  QFont font = p.font();
  // A size in pixels keeps the sign the same whatever the screen's resolution in points.
  font.setPixelSize(42);
  font.setBold(true);
  p.setFont(font);
  // Text is drawn with the pen, which was switched off for the disc.
  p.setPen(Qt::white);
  p.drawText(QRectF(4, 4, 56, 56), Qt::AlignCenter, QStringLiteral("?"));
}

// A small sign in the lower right corner of an examination sheet.
void DrawKindSign(QPainter& p, TToolbarIcon kind) {
  const QRectF badge(32, 32, 30, 30);
  p.setPen(QPen(Qt::white, 2.5));
  switch (kind) {
    case TToolbarIcon::SeanceOpen: {
      p.setBrush(QColor(0xE0, 0x9A, 0x1E));
      p.drawEllipse(badge);
      p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
      const QPointF c = badge.center();
      // Two hands from the centre (47, 47), one straight up to (47, 38) and one to (54, 51), make
      // a clock face.
      p.drawLine(c, QPointF(c.x(), c.y() - 9));
      p.drawLine(c, QPointF(c.x() + 7, c.y() + 4));
      break;
    }
    case TToolbarIcon::SeanceTraining: {
      p.setBrush(kAdd);
      p.drawEllipse(badge);
      // A flower: five petals round a centre.
      const QPointF c = badge.center();
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      for (int i = 0; i < 5; ++i) {
        // Petals stand 72 degrees apart, the first to the right of the centre. Their centres are
        // about 7 apart and each is 9 wide, so neighbours overlap.
        const double a = i * 2 * 3.14159265 / 5;
        p.drawEllipse(QPointF(c.x() + 6 * std::cos(a), c.y() + 6 * std::sin(a)), 4.5, 4.5);
      }
      // Painted last: the petals reach to within 1.5 of the middle, and this disc of radius 3.5
      // covers their inner ends.
      p.setBrush(QColor(0xF2, 0xC2, 0x1B));
      p.drawEllipse(c, 3.5, 3.5);
      break;
    }
    case TToolbarIcon::SeanceGame: {
      p.setBrush(QColor(0x7A, 0x4C, 0xC2));
      p.drawEllipse(badge);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      const QPointF c = badge.center();
      QPainterPath flag;
      // One outline holds both parts: a staff 3 wide and 18 high, and a pennant pointing right.
      flag.moveTo(c.x() - 7, c.y() + 9);
      flag.lineTo(c.x() - 7, c.y() - 9);
      flag.lineTo(c.x() + 8, c.y() - 4);
      flag.lineTo(c.x() - 4, c.y() + 1);
      flag.lineTo(c.x() - 4, c.y() + 9);
      flag.closeSubpath();
      p.drawPath(flag);
      break;
    }
    // Of the kinds MakeToolbarIcon passes in, only SeanceMonitoring arrives here; it gets a tick.
    default: {
      p.setBrush(kInfo);
      p.drawEllipse(badge);
      p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
      const QPointF c = badge.center();
      p.drawLine(QPointF(c.x() - 6, c.y() + 1), QPointF(c.x() - 1, c.y() + 6));
      p.drawLine(QPointF(c.x() - 1, c.y() + 6), QPointF(c.x() + 7, c.y() - 6));
      break;
    }
  }
}

void DrawTrend(QPainter& p) {
  p.setPen(QPen(kLine, 3));
  p.drawLine(QPointF(8, 6), QPointF(8, 56));
  p.drawLine(QPointF(8, 56), QPointF(58, 56));
  p.setPen(Qt::NoPen);
  const QColor bars[] = {kInfo, kInfo, kAdd, kAdd, kAdd};
  const int heights[] = {14, 22, 18, 30, 40};
  for (int i = 0; i < 5; ++i) {
    p.setBrush(bars[i]);
    // Bars are 7 wide and start every 9, at x = 13, 22, 31, 40 and 49. As y grows downwards, the
    // top is 54 minus the height: the last bar, 40 high, begins at y = 14.
    p.drawRect(QRectF(13 + i * 9, 54 - heights[i], 7, heights[i]));
  }
  p.setPen(QPen(kDelete, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Otherwise the trend line's path would be filled with the colour of the last bar.
  p.setBrush(Qt::NoBrush);
  QPainterPath line;
  line.moveTo(14, 34);
  line.lineTo(28, 28);
  line.lineTo(40, 30);
  line.lineTo(56, 10);
  p.drawPath(line);
}

void DrawStart(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kAdd);
  p.drawEllipse(QRectF(4, 4, 56, 56));
  QPainterPath play;
  // The triangle reaches from 25 to 47, which puts its centre of mass at about x = 32, the middle
  // of the disc.
  play.moveTo(25, 17);
  play.lineTo(47, 32);
  play.lineTo(25, 47);
  play.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(play);
}

void DrawPage(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kLine, 3));
  p.setBrush(kSheet);
  p.drawRoundedRect(r, 3, 3);
  p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 2.5));
  // Ruled lines start 10 below the top and stop short of the bottom by at least 6. A page with top
  // 4 and height 42 gets lines at 14, 22, 30 and 38.
  for (double y = r.top() + 10; y < r.bottom() - 6; y += 8) {
    p.drawLine(QPointF(r.left() + 7, y), QPointF(r.right() - 7, y));
  }
}

void DrawNotesIcon(QPainter& p, TToolbarIcon icon) {
  switch (icon) {
    case TToolbarIcon::NotesSave: {
      p.setPen(Qt::NoPen);
      p.setBrush(kInfo);
      p.drawRoundedRect(QRectF(6, 6, 52, 52), 5, 5);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(16, 6, 30, 18));
      p.setBrush(kSheet);
      p.drawRect(QRectF(14, 34, 36, 24));
      p.setBrush(kInfo);
      p.drawRect(QRectF(36, 9, 6, 12));
      break;
    }
    case TToolbarIcon::NotesCopy:
      DrawPage(p, QRectF(6, 4, 34, 42));
      // The second page is shifted by 18 and 14 and overlaps the first, so it looks like the one
      // in front.
      DrawPage(p, QRectF(24, 18, 34, 42));
      break;
    case TToolbarIcon::NotesPaste:
      p.setPen(QPen(kLine, 3));
      p.setBrush(QColor(0xC8, 0x9B, 0x5A));
      p.drawRoundedRect(QRectF(8, 8, 40, 50), 4, 4);
      p.setBrush(QColor(0x8A, 0x8A, 0x8A));
      p.drawRoundedRect(QRectF(18, 3, 20, 10), 3, 3);
      // Drawn after the board and its clip, so the page lies over the board's lower right part.
      DrawPage(p, QRectF(26, 22, 32, 38));
      break;
    // Only NotesPrint comes here. The upper sheet is drawn before the printer's body, which hides
    // its lower edge, and the lower sheet after it, so that it seems to come out in front.
    default: {
      p.setPen(QPen(kLine, 3));
      p.setBrush(kSheet);
      p.drawRect(QRectF(16, 4, 32, 22));
      p.setBrush(QColor(0x6A, 0x6A, 0x6A));
      p.drawRoundedRect(QRectF(4, 22, 56, 26), 5, 5);
      p.setBrush(kSheet);
      p.drawRect(QRectF(16, 38, 32, 22));
      p.setBrush(kAdd);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(50, 27, 6, 6));
      break;
    }
  }
}

}  // namespace

// Needs a running QGuiApplication, as every QPixmap does. Each call paints the icon anew.
QIcon MakeToolbarIcon(TToolbarIcon icon) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's contents are undefined, so it must be cleared before anything is painted.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // There is no default branch: a value not listed would give a fully transparent icon.
  switch (icon) {
    case TToolbarIcon::AddPatient:
      DrawPerson(p);
      DrawBadge(p, kAdd, '+');
      break;
    case TToolbarIcon::DeletePatient:
      DrawPerson(p);
      DrawBadge(p, kDelete, '-');
      break;
    case TToolbarIcon::PatientInfo:
      DrawPerson(p);
      DrawBadge(p, kInfo, 'i');
      break;
    case TToolbarIcon::FindPatient:
      DrawPerson(p);
      DrawMagnifier(p);
      break;
    case TToolbarIcon::AddSeance:
      DrawSheet(p);
      DrawBadge(p, kAdd, '+');
      break;
    case TToolbarIcon::DeleteSeance:
      DrawSheet(p);
      DrawBadge(p, kDelete, '-');
      break;
    case TToolbarIcon::Help:
      DrawHelp(p);
      break;
    case TToolbarIcon::Person:
      DrawPerson(p);
      break;
    case TToolbarIcon::SeanceOpen:
    case TToolbarIcon::SeanceMonitoring:
    case TToolbarIcon::SeanceTraining:
    case TToolbarIcon::SeanceGame:
      DrawSheet(p);
      DrawKindSign(p, icon);
      break;
    case TToolbarIcon::Dynamics:
      DrawTrend(p);
      break;
    case TToolbarIcon::Start:
      DrawStart(p);
      break;
    case TToolbarIcon::NotesSave:
    case TToolbarIcon::NotesCopy:
    case TToolbarIcon::NotesPaste:
    case TToolbarIcon::NotesPrint:
      DrawNotesIcon(p, icon);
      break;
  }
  // Painting ends before the pixmap is handed to the icon, so no painter is active on it when it
  // is copied.
  p.end();
  return QIcon(pixmap);
}

// True gives the plain person, false the examination sheet with the tick.
QIcon ToggleImage(bool examinationsShown) {
  return MakeToolbarIcon(examinationsShown ? TToolbarIcon::Person : TToolbarIcon::SeanceMonitoring);
}

}  // namespace velmora
