// velmora-make-flowers: draws the training's flower pictures into a folder:
//   fon.png          the background: a soft sky over a meadow, opaque;
//   R01.png .. R10.png  the growth stages of a rose on transparent ground, from a
//                    sprout to the full bloom, each the size of the background.
// usage: velmora-make-flowers OUTDIR
// Everything is drawn with QPainter from the numbers below, so the pictures can be
// reviewed here and made again.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kStages = 10;
const QPointF kBase(600, 790);     // where the stem leaves the ground
constexpr double kFullStem = 450;  // stem length of the grown plant

QImage Canvas(bool opaque) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(opaque ? Qt::white : Qt::transparent);
  return image;
}

void DrawBackground(QPainter& p) {
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0.0, QColor(0x9f, 0xd3, 0xf5));
  sky.setColorAt(0.55, QColor(0xe6, 0xf4, 0xfc));
  sky.setColorAt(1.0, QColor(0xf6, 0xfb, 0xf2));
  p.fillRect(QRect(0, 0, kWidth, kHeight), sky);

  // Sun glow, upper right.
  QRadialGradient sun(QPointF(980, 150), 330);
  sun.setColorAt(0.0, QColor(255, 252, 225, 235));
  sun.setColorAt(0.18, QColor(255, 246, 200, 170));
  sun.setColorAt(1.0, QColor(255, 246, 200, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(980, 150), 330, 330);

  // Soft out-of-focus lights.
  const struct {
    double x, y, r;
    int alpha;
  } lights[] = {{160, 170, 70, 40},  {300, 90, 40, 35}, {760, 260, 55, 28},
                {1080, 420, 45, 30}, {90, 430, 35, 30}, {520, 150, 28, 30}};
  for (const auto& l : lights) {
    QRadialGradient g(QPointF(l.x, l.y), l.r);
    g.setColorAt(0.0, QColor(255, 255, 255, l.alpha + 40));
    g.setColorAt(0.7, QColor(255, 255, 255, l.alpha));
    g.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(g);
    p.drawEllipse(QPointF(l.x, l.y), l.r, l.r);
  }

  // Two meadow hills, the far one paler.
  QPainterPath far;
  far.moveTo(0, 640);
  far.cubicTo(260, 560, 520, 610, 760, 600);
  far.cubicTo(960, 590, 1100, 560, kWidth, 590);
  far.lineTo(kWidth, kHeight);
  far.lineTo(0, kHeight);
  far.closeSubpath();
  QLinearGradient farFill(0, 560, 0, kHeight);
  farFill.setColorAt(0, QColor(0xb5, 0xd9, 0x8a));
  farFill.setColorAt(1, QColor(0x8c, 0xbf, 0x5f));
  p.setBrush(farFill);
  p.drawPath(far);

  QPainterPath near;
  near.moveTo(0, 760);
  near.cubicTo(300, 700, 520, 740, 700, 745);
  near.cubicTo(900, 750, 1060, 700, kWidth, 720);
  near.lineTo(kWidth, kHeight);
  near.lineTo(0, kHeight);
  near.closeSubpath();
  QLinearGradient nearFill(0, 700, 0, kHeight);
  nearFill.setColorAt(0, QColor(0x7c, 0xb3, 0x42));
  nearFill.setColorAt(1, QColor(0x4e, 0x84, 0x2a));
  p.setBrush(nearFill);
  p.drawPath(near);

  // Blades of grass along the near hill.
  p.setPen(QPen(QColor(0x5d, 0x94, 0x30, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 90; ++i) {
    const double x = 8 + i * 13.3 + (i * 37 % 11);
    const double y = 760 + (i * 53 % 120);
    const double h = 14 + (i * 29 % 16);
    const double lean = ((i * 17) % 9) - 4;
    p.drawLine(QPointF(x, y), QPointF(x + lean, y - h));
  }
}

// A point on the stem from the base (f = 0) to its top (f = 1) for a stem of `length`.
QPointF StemPoint(double length, double f) {
  const double sway = 26 * std::sin(f * M_PI * 1.2) * std::min(1.0, length / kFullStem);
  return QPointF(kBase.x() + sway, kBase.y() - length * f);
}

void DrawStem(QPainter& p, double length) {
  QPainterPath stem;
  stem.moveTo(StemPoint(length, 0));
  for (int i = 1; i <= 40; ++i) {
    stem.lineTo(StemPoint(length, i / 40.0));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x2f, 0x6b, 0x1f), 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(stem);
  p.setPen(QPen(QColor(0x5f, 0xa3, 0x3a), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.translate(-3, 0);
  p.drawPath(stem);
  p.translate(3, 0);
}

// A leaf from `at`, pointing along `angle` degrees (0 = right), `size` long.
void DrawLeaf(QPainter& p, QPointF at, double angle, double size) {
  if (size <= 1) {
    return;
  }
  p.save();
  p.translate(at);
  p.rotate(angle);
  QPainterPath leaf;
  leaf.moveTo(0, 0);
  leaf.cubicTo(size * 0.25, -size * 0.38, size * 0.75, -size * 0.34, size, 0);
  leaf.cubicTo(size * 0.7, size * 0.3, size * 0.25, size * 0.3, 0, 0);
  QLinearGradient fill(0, -size * 0.3, 0, size * 0.3);
  fill.setColorAt(0, QColor(0x7c, 0xc1, 0x4a));
  fill.setColorAt(1, QColor(0x2e, 0x6e, 0x1e));
  p.setPen(QPen(QColor(0x27, 0x5c, 0x19), 1.5));
  p.setBrush(fill);
  p.drawPath(leaf);
  p.setPen(QPen(QColor(0xc5, 0xe8, 0x9f, 200), 2));
  QPainterPath vein;
  vein.moveTo(size * 0.05, 0);
  vein.quadTo(size * 0.5, -size * 0.04, size * 0.92, 0);
  p.setBrush(Qt::NoBrush);
  p.drawPath(vein);
  p.restore();
}

// One petal pointing up from the origin: `length` long, `width` wide.
QPainterPath Petal(double length, double width) {
  QPainterPath petal;
  petal.moveTo(0, 0);
  petal.cubicTo(-width * 0.9, -length * 0.25, -width * 0.75, -length * 0.95, 0, -length);
  petal.cubicTo(width * 0.75, -length * 0.95, width * 0.9, -length * 0.25, 0, 0);
  return petal;
}

void DrawPetalRing(QPainter& p, QPointF centre, int count, double length, double width, double turn,
                   QColor inner, QColor outer, double squash) {
  for (int i = 0; i < count; ++i) {
    p.save();
    p.translate(centre);
    p.scale(1.0, squash);
    p.rotate(turn + i * 360.0 / count);
    QRadialGradient fill(QPointF(0, 0), length);
    fill.setColorAt(0.0, inner);
    fill.setColorAt(1.0, outer);
    p.setBrush(fill);
    p.setPen(QPen(inner.darker(135), 1.4));
    p.drawPath(Petal(length, width));
    p.restore();
  }
}

void DrawBud(QPainter& p, QPointF top, double size, double colour) {
  // Sepals under the bud.
  p.setPen(QPen(QColor(0x27, 0x5c, 0x19), 1.2));
  p.setBrush(QColor(0x4c, 0x8f, 0x2d));
  for (double a : {-38.0, 0.0, 38.0}) {
    p.save();
    p.translate(top);
    p.rotate(a);
    p.drawPath(Petal(size * 0.75, size * 0.2));
    p.restore();
  }
  // The petals show from the tip down as the bud ripens (no muddy mixed colour).
  const QColor green(0x6d, 0xa8, 0x3c);
  const QColor pink(0xe0, 0x2f, 0x6e);
  QLinearGradient fill(0, -size * 1.05, 0, 0);  // in the bud's own coordinates, below
  fill.setColorAt(0, colour > 0 ? pink.lighter(115) : green.lighter(120));
  fill.setColorAt(std::clamp(colour * 0.85, 0.05, 0.9), colour > 0 ? pink : green);
  fill.setColorAt(std::clamp(colour * 0.85 + 0.08, 0.1, 0.98), green);
  fill.setColorAt(1, green.darker(115));
  p.setBrush(fill);
  p.setPen(QPen(QColor(0x27, 0x5c, 0x19), 1.5));
  p.save();
  p.translate(top);
  p.drawPath(Petal(size * 1.05, size * 0.5));
  p.restore();
}

void DrawBloom(QPainter& p, QPointF centre, double open) {
  const QColor deep(0xb0, 0x10, 0x4a);
  const QColor rose(0xe9, 0x3f, 0x7d);
  const QColor light(0xff, 0xb3, 0xc9);
  // Outer petals spread first and furthest; the heart stays a tight spiral.
  DrawPetalRing(p, centre, 7, 70 + 120 * open, 45 + 45 * open, 12, rose, light, 0.82);
  DrawPetalRing(p, centre, 6, 55 + 85 * open, 38 + 34 * open, 40, deep, rose, 0.82);
  DrawPetalRing(p, centre, 5, 40 + 52 * open, 30 + 22 * open, 5, deep.darker(110), rose, 0.85);
  // The heart: a rolled-up spiral of petals.
  QRadialGradient heart(centre, 38 + 14 * open);
  heart.setColorAt(0, deep.darker(140));
  heart.setColorAt(1, deep);
  p.setBrush(heart);
  p.setPen(QPen(deep.darker(160), 1.4));
  p.drawEllipse(centre, 30 + 12 * open, 25 + 10 * open);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xff, 0x8f, 0xb1, 190), 2.4, Qt::SolidLine, Qt::RoundCap));
  QPainterPath spiral;
  for (int i = 0; i <= 60; ++i) {
    const double a = i * 0.22;
    const double r = 2 + i * (0.42 + 0.14 * open);
    const QPointF point = centre + QPointF(r * std::cos(a), 0.82 * r * std::sin(a));
    i == 0 ? spiral.moveTo(point) : spiral.lineTo(point);
  }
  p.drawPath(spiral);
}

void DrawStage(QPainter& p, int stage) {
  const double s = stage;
  const double length = kFullStem * std::min(1.0, 0.12 + 0.88 * std::min(1.0, (s - 1) / 6.0));
  // A soft shadow where the plant stands.
  QRadialGradient shadow(kBase, 90);
  shadow.setColorAt(0, QColor(20, 50, 10, 90));
  shadow.setColorAt(1, QColor(20, 50, 10, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shadow);
  p.drawEllipse(QRectF(kBase.x() - 90, kBase.y() - 14, 180, 28));

  DrawStem(p, length);
  const double leafGrowth = std::clamp((s - 1.5) / 4.5, 0.0, 1.0);
  DrawLeaf(p, StemPoint(length, 0.28), 200, 150 * leafGrowth);
  DrawLeaf(p, StemPoint(length, 0.45), -25, 135 * std::clamp((s - 2.5) / 4.0, 0.0, 1.0));
  DrawLeaf(p, StemPoint(length, 0.62), 205, 95 * std::clamp((s - 4.0) / 3.0, 0.0, 1.0));
  if (stage == 1) {
    // A sprout: two seed leaves.
    const QPointF top = StemPoint(length, 1);
    DrawLeaf(p, top, 215, 46);
    DrawLeaf(p, top, -35, 46);
    return;
  }
  const QPointF top = StemPoint(length, 1);
  if (stage <= 6) {
    DrawBud(p, top, 24 + (s - 2) * 11, std::clamp((s - 3) / 3.0, 0.0, 1.0));
    return;
  }
  DrawBloom(p, top + QPointF(0, -40), (s - 6) / 4.0);
}

bool Save(const QImage& image, const QString& file) {
  if (!image.save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora-make-flowers OUTDIR\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  QImage back = Canvas(true);
  {
    QPainter p(&back);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBackground(p);
  }
  if (!Save(back.convertToFormat(QImage::Format_RGB32), out + QStringLiteral("/fon.png"))) {
    return 1;
  }
  for (int stage = 1; stage <= kStages; ++stage) {
    QImage image = Canvas(false);
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      DrawStage(p, stage);
    }
    if (!Save(image, out + QStringLiteral("/R%1.png").arg(stage, 2, 10, QChar(u'0')))) {
      return 1;
    }
  }
  return 0;
}
