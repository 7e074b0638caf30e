#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora {
namespace {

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
  body.cubicTo(6, 36, 52, 36, 52, 58);
  body.closeSubpath();
  p.drawPath(body);
}

void DrawSheet(QPainter& p) {
  QPainterPath page;
  page.moveTo(10, 4);
  page.lineTo(38, 4);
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
  p.setBrush(Qt::NoBrush);
  p.drawPath(trace);
}

// A round badge in the lower right corner with a plus, a minus or an "i".
void DrawBadge(QPainter& p, const QColor& colour, char sign) {
  const QRectF badge(34, 34, 28, 28);
  p.setPen(QPen(Qt::white, 3));
  p.setBrush(colour);
  p.drawEllipse(badge);
  p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
  const QPointF c = badge.center();
  if (sign == 'i') {
    p.drawPoint(QPointF(c.x(), c.y() - 7));
    p.drawLine(QPointF(c.x(), c.y() - 1), QPointF(c.x(), c.y() + 8));
    return;
  }
  p.drawLine(QPointF(c.x() - 8, c.y()), QPointF(c.x() + 8, c.y()));
  if (sign == '+') {
    p.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() + 8));
  }
}

void DrawMagnifier(QPainter& p) {
  p.setPen(QPen(kLine, 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(46, 46), QPointF(59, 59));
  p.setPen(QPen(kLine, 4));
  p.setBrush(QColor(0xDD, 0xEE, 0xFF, 220));
  p.drawEllipse(QRectF(26, 26, 24, 24));
}

void DrawHelp(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInfo);
  p.drawEllipse(QRectF(4, 4, 56, 56));
  QFont font = p.font();
  font.setPixelSize(42);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(4, 4, 56, 56), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QIcon MakeToolbarIcon(TToolbarIcon icon) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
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
  }
  p.end();
  return QIcon(pixmap);
}

}  // namespace velmora
