/*
 * Draws one frame of a side-on bicycle ride from two running totals, metres ridden and seconds
 * elapsed, which Advance adds up and Paint only reads. Metres become a pixel distance, and each
 * layer shifts by its own share of it, so distant layers pass more slowly than the ground. Lengths
 * are given for an area 800 px high and multiplied by a scale taken from the actual height.
 * Scenery is computed from its position instead of being stored, so it comes out the same in every
 * frame. The trail and the rider take the ground height from the same function, which keeps the
 * wheels on the track.
 */
#include "game/trail_scene.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace velmora::game {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Screen pixels per metre ridden at the reference height of 800 px: a cartoon scale, so
// that a calm 36 km/h scrolls briskly without blurring.
constexpr double kPxPerMetre = 40;
// The rider stays at this share of the width; the world scrolls under him.
constexpr double kRiderX = 0.32;

struct TPalette {
  QColor SkyTop, SkyBottom, Sun, Far, Near, Hill, Tree, Grass, GrassDark, Trail, TrailLight;
  QPointF SunAt;  // share of the area
};

// Out-of-range trials take the nearest palette: 0 gives index 0 like trial 1, and 5 gives index 2
// like trial 3. The table is built on the first call and then shared, so the returned reference
// stays valid.
const TPalette& PaletteOf(int trial) {
  static const std::array<TPalette, 3> palettes{{
      // morning
      {QColor(0x6f, 0xa8, 0xdc), QColor(0xfd, 0xe7, 0xc0), QColor(0xff, 0xd2, 0x7f),
       QColor(0xa4, 0xb4, 0xd4), QColor(0x86, 0x9c, 0xc2), QColor(0x6a, 0xa8, 0x4f),
       QColor(0x3d, 0x7a, 0x3a), QColor(0x7c, 0xb3, 0x42), QColor(0x55, 0x8b, 0x2f),
       QColor(0xc4, 0x9a, 0x6c), QColor(0xdc, 0xbc, 0x90), QPointF(0.78, 0.22)},
      // noon
      {QColor(0x2f, 0x7f, 0xd6), QColor(0xbf, 0xe3, 0xff), QColor(0xff, 0xf6, 0xc8),
       QColor(0x9d, 0xb6, 0xd8), QColor(0x73, 0x90, 0xbb), QColor(0x4f, 0x9a, 0x3a),
       QColor(0x2e, 0x6b, 0x2c), QColor(0x6f, 0xb2, 0x3a), QColor(0x4b, 0x86, 0x28),
       QColor(0xc8, 0xa0, 0x70), QColor(0xe2, 0xc6, 0x9c), QPointF(0.60, 0.13)},
      // evening
      {QColor(0x3b, 0x3f, 0x7a), QColor(0xf6, 0xa1, 0x5a), QColor(0xff, 0x8a, 0x50),
       QColor(0x8a, 0x6f, 0x9c), QColor(0x63, 0x52, 0x80), QColor(0x40, 0x70, 0x3c),
       QColor(0x24, 0x4a, 0x2a), QColor(0x5c, 0x8f, 0x35), QColor(0x3f, 0x6a, 0x26),
       QColor(0xa9, 0x80, 0x5a), QColor(0xc9, 0xa0, 0x78), QPointF(0.84, 0.40)},
  }};
  return palettes[static_cast<size_t>(std::clamp(trial, 1, 3) - 1)];
}

// A repeatable pseudo-random value in [0, 1) for an integer position.
double Hash(long long i) {
  // The large factor pushes the sine's small differences past the decimal point, so neighbouring
  // integers give unrelated fractions. Subtracting the floor, not the truncated value, keeps the
  // result non-negative for negative sines too. Callers add different constants to the index to
  // get separate values for one object's size, place and height.
  const double v = std::sin(static_cast<double>(i) * 12.9898 + 78.233) * 43758.5453;
  return v - std::floor(v);
}

QPointF Lerp(QPointF a, QPointF b, double t) {
  return a + (b - a) * t;
}

}  // namespace

// Distance scrolls the landscape and turns the wheels, while the clock moves clouds, dust and
// speed streaks. Passing zero metres with a positive `dt` therefore still lets the clouds drift.
void TTrailScene::Advance(double metres, double dt) {
  World += metres;
  Clock += dt;
}

double TTrailScene::WorldPx(const QRectF& area) const {
  return World * kPxPerMetre * Scale(area);
}

// `worldPx` is a position along the ride, not on the screen. Dividing it by the scale first gives
// the same hills at any window height. The two sines add up to at most 35 units, so in an area 800
// px high starting at 0 the ground stays between 541 and 611. The wave is subtracted because y
// grows downwards.
double TTrailScene::GroundY(const QRectF& area, double worldPx) const {
  const double s = Scale(area);
  const double w = worldPx / s;
  return area.top() + area.height() * 0.72 -
         (std::sin(w / 620.0) * 26 + std::sin(w / 233.0 + 1.3) * 9) * s;
}

// The layers go from back to front, since each one paints over those before it. The clip holds
// back shapes that deliberately run past the edges, and the save and restore pair hands the
// painter back with the caller's settings.
void TTrailScene::Paint(QPainter& painter, const QRectF& area, int trial, double speed) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(area);
  PaintSky(painter, area, trial);
  PaintMountains(painter, area, trial);
  PaintHills(painter, area, trial);
  PaintTrail(painter, area);
  PaintRider(painter, area, speed);
  painter.restore();
}

void TTrailScene::PaintSky(QPainter& painter, const QRectF& area, int trial) const {
  const TPalette& p = PaletteOf(trial);
  QLinearGradient sky(area.topLeft(), QPointF(area.left(), area.top() + area.height() * 0.7));
  sky.setColorAt(0, p.SkyTop);
  sky.setColorAt(1, p.SkyBottom);
  painter.fillRect(area, sky);

  const double s = Scale(area);
  const QPointF sun(area.left() + area.width() * p.SunAt.x(),
                    area.top() + area.height() * p.SunAt.y());
  // Both ends of the glow have the sun's own colour and differ only in alpha, so the halo fades
  // out without shifting towards another hue at its rim.
  QRadialGradient glow(sun, 140 * s);
  QColor halo = p.Sun;
  halo.setAlpha(110);
  glow.setColorAt(0, halo);
  halo.setAlpha(0);
  glow.setColorAt(1, halo);
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(sun, 140 * s, 140 * s);
  painter.setBrush(p.Sun);
  painter.drawEllipse(sun, 38 * s, 38 * s);

  // Clouds drift on their own and a little with the ride.
  const double span = area.width() + 400 * s;
  // Each cloud loops over a span 200 units wider than the area on both sides. The widest cloud
  // reaches 90 units from its centre, so it jumps from one end to the other out of sight. fmod
  // keeps the sign of its first argument, and the drift soon makes that negative, hence the added
  // span.
  for (int i = 0; i < 6; ++i) {
    const double speedShare = 6 + 10 * Hash(i);
    double x = std::fmod(Hash(i + 40) * span - Clock * speedShare * s - WorldPx(area) * 0.02, span);
    if (x < 0) {
      x += span;
    }
    x += area.left() - 200 * s;
    const double y = area.top() + area.height() * (0.08 + 0.22 * Hash(i + 7));
    const double w = (90 + 90 * Hash(i + 3)) * s;
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QPointF(x, y), w * 0.5, w * 0.18);
    painter.drawEllipse(QPointF(x - w * 0.18, y - w * 0.06), w * 0.22, w * 0.16);
    painter.drawEllipse(QPointF(x + w * 0.12, y - w * 0.1), w * 0.25, w * 0.2);
  }
}

void TTrailScene::PaintMountains(QPainter& painter, const QRectF& area, int trial) const {
  const TPalette& p = PaletteOf(trial);
  const double s = Scale(area);
  const std::array<std::pair<double, QColor>, 2> ranges{{{0.04, p.Far}, {0.09, p.Near}}};
  // The far range is painted first so that the near one covers its foot. After 10 m at scale 1 the
  // world has moved 400 px, the far range 16 px and the near one 36 px. The 900 units added for
  // the second range start it elsewhere on the same curve, so the two outlines do not match.
  for (size_t r = 0; r < ranges.size(); ++r) {
    const double shift = WorldPx(area) * ranges[r].first;
    const double base = area.top() + area.height() * (0.46 + 0.05 * static_cast<double>(r));
    QPainterPath path(QPointF(area.left(), area.bottom()));
    // Running 8 px past the edge with steps of 6 guarantees a last point beyond the right border,
    // so the outline leaves no gap there. The absolute sine gives rounded tops with sharp notches
    // between them.
    for (double x = area.left(); x <= area.right() + 8; x += 6) {
      const double w = (x + shift) / s + 900.0 * static_cast<double>(r);
      const double peak = std::abs(std::sin(w / 260.0)) * 70 + std::sin(w / 97.0 + 1) * 14 +
                          std::sin(w / 41.0 + 2) * 5;
      path.lineTo(x, base - peak * s);
    }
    path.lineTo(area.right() + 8, area.bottom());
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ranges[r].second);
    painter.drawPath(path);
  }
}

void TTrailScene::PaintHills(QPainter& painter, const QRectF& area, int trial) const {
  const TPalette& p = PaletteOf(trial);
  const double s = Scale(area);
  const double shift = WorldPx(area) * 0.3;
  // The outline and the pines both use this function, so a change to the hill shape moves the
  // trees with it.
  const auto hillY = [&](double x) {
    const double w = (x + shift) / s;
    return area.top() + area.height() * 0.59 -
           (std::sin(w / 420.0) * 30 + std::sin(w / 190.0 + 0.5) * 16) * s;
  };
  QPainterPath path(QPointF(area.left(), area.bottom()));
  for (double x = area.left(); x <= area.right() + 8; x += 6) {
    path.lineTo(x, hillY(x));
  }
  path.lineTo(area.right() + 8, area.bottom());
  path.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(p.Hill);
  painter.drawPath(path);

  // Pines on the hills, at fixed places of the hill layer.
  const double step = 70 * s;
  // Trees are numbered by their slot in the hill layer, not by screen position, so a tree keeps
  // its size and place while it scrolls. The extra slot on each side brings in trees whose random
  // shift or width reaches into the area from outside.
  const long long first = static_cast<long long>(std::floor((area.left() + shift) / step)) - 1;
  const long long last = static_cast<long long>(std::ceil((area.right() + shift) / step)) + 1;
  for (long long i = first; i <= last; ++i) {
    if (Hash(i) < 0.45) {
      continue;
    }
    const double x = static_cast<double>(i) * step - shift + Hash(i + 11) * step * 0.6;
    const double y = hillY(x) + 4 * s;
    const double h = (34 + 30 * Hash(i + 5)) * s;
    // The trunk runs from a quarter of the height above the base to slightly below it, and the
    // lowest tier ends at 0.14 of the height. Painting the trunk first lets that tier hide its
    // upper part.
    painter.setBrush(p.Tree.darker(140));
    painter.drawRect(QRectF(x - 2 * s, y - h * 0.25, 4 * s, h * 0.3));
    painter.setBrush(p.Tree);
    for (int tier = 0; tier < 3; ++tier) {
      const double top = y - h + tier * h * 0.22;
      const double half = h * (0.2 + 0.08 * tier);
      const QPointF tri[3] = {QPointF(x, top), QPointF(x - half, top + h * 0.42),
                              QPointF(x + half, top + h * 0.42)};
      painter.drawPolygon(tri, 3);
    }
  }
}

void TTrailScene::PaintTrail(QPainter& painter, const QRectF& area) const {
  const TPalette& p = PaletteOf(1);
  const double s = Scale(area);
  // Adding this to a screen x gives the position along the ride, and subtracting it goes back.
  // With a width of 1000, a left edge of 0, scale 1 and 10 m ridden, it is 400 - 320 = 80, so the
  // rider's x of 320 lies at 400 px, exactly the distance ridden.
  const double offset = WorldPx(area) - area.left() - area.width() * kRiderX;
  QPainterPath ground(QPointF(area.left(), area.bottom()));
  QPainterPath trail;
  for (double x = area.left(); x <= area.right() + 8; x += 4) {
    const double y = GroundY(area, x + offset);
    ground.lineTo(x, y);
    if (x == area.left()) {
      trail.moveTo(x, y);
    } else {
      trail.lineTo(x, y);
    }
  }
  ground.lineTo(area.right() + 8, area.bottom());
  ground.closeSubpath();
  QLinearGradient grass(QPointF(0, area.top() + area.height() * 0.72), area.bottomLeft());
  grass.setColorAt(0, p.Grass);
  grass.setColorAt(1, p.GrassDark);
  painter.setPen(Qt::NoPen);
  painter.setBrush(grass);
  painter.drawPath(ground);

  // The wide dark stroke spans 4 units above the ground line to 22 below, and the lighter one 3
  // above to 19 below. What remains visible of the first is a thin rim on top and a thicker one
  // underneath.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(p.Trail.darker(125), 26 * s, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(trail.translated(0, 9 * s));
  painter.setPen(QPen(p.Trail, 22 * s, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(trail.translated(0, 8 * s));
  // Ruts, dashed so that they scroll with the ground.
  QPen rut(p.TrailLight, 2.5 * s, Qt::CustomDashLine, Qt::FlatCap);
  // Dash lengths and offsets count in pen widths, so the pixel offset is divided by the width of
  // 2.5 units. The pattern repeats every 6 + 5 = 11 widths: at scale 1 an offset of 400 px is 160
  // widths, which leaves 6. Changing the pattern means changing the 11 as well.
  rut.setDashPattern({6, 5});
  rut.setDashOffset(std::fmod(offset / (2.5 * s), 11.0));
  painter.setPen(rut);
  painter.drawPath(trail.translated(0, 5 * s));

  // Distance posts every 50 m, with tufts of grass in between.
  const double metrePx = kPxPerMetre * s;
  const long long firstPost =
      static_cast<long long>(std::floor((offset + area.left()) / (50 * metrePx)));
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(13 * s));
  font.setBold(true);
  painter.setFont(font);
  // Numbering starts at 1, so no post stands at or before the start. Posts are 2000 units apart,
  // and the four candidates cover an area up to 7.5 times as wide as it is high. A post reaches
  // the rider's x when the metres ridden equal its label.
  for (long long post = std::max(1LL, firstPost); post <= firstPost + 3; ++post) {
    const double x = static_cast<double>(post) * 50 * metrePx - offset;
    const double y = GroundY(area, x + offset) + 2 * s;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf5, 0xf5, 0xf5));
    painter.drawRect(QRectF(x - 3 * s, y - 46 * s, 6 * s, 46 * s));
    painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
    painter.drawRect(QRectF(x - 3 * s, y - 46 * s, 6 * s, 8 * s));
    const QRectF label(x - 26 * s, y - 70 * s, 52 * s, 20 * s);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(label, 5 * s, 5 * s);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(label, Qt::AlignCenter, QString::number(post * 50) + u' ' + MetreUnit);
  }
  const double tuftStep = 23 * s;
  const long long firstTuft = static_cast<long long>(std::floor((offset + area.left()) / tuftStep));
  painter.setPen(QPen(p.GrassDark.darker(115), 2 * s, Qt::SolidLine, Qt::RoundCap));
  // Roughly half of the slots stay empty to break up the regular spacing. The tufts grow from 24
  // to 64 units below the ground line, which keeps their roots clear of the trail's lower edge at
  // 22.
  for (long long i = firstTuft; i * tuftStep - offset < area.right() + tuftStep; ++i) {
    if (Hash(i * 3) < 0.5) {
      continue;
    }
    const double x = static_cast<double>(i) * tuftStep - offset;
    const double y = GroundY(area, x + offset) + (24 + 40 * Hash(i + 9)) * s;
    for (int blade = -2; blade <= 2; ++blade) {
      painter.drawLine(QPointF(x, y), QPointF(x + blade * 3 * s, y - (9 - std::abs(blade)) * s));
    }
  }
}

void TTrailScene::PaintRider(QPainter& painter, const QRectF& area, double speed) const {
  // The rider is drawn larger than the landscape's scale: he is the one to watch.
  const double s = Scale(area) * 1.35;
  const double offset = WorldPx(area) - area.left() - area.width() * kRiderX;
  const double wheel = 22 * s;
  const double half = 32 * s;
  const double x0 = area.left() + area.width() * kRiderX;
  // Each hub sits a wheel radius above the ground at its own x, so the line between the hubs
  // follows the slope. A front hub lower on the screen gives a positive tilt, which the painter
  // turns clockwise, nose down.
  const QPointF rear(x0 - half, GroundY(area, x0 - half + offset) - wheel - 1 * s);
  const QPointF front(x0 + half, GroundY(area, x0 + half + offset) - wheel - 1 * s);
  const double tilt = std::atan2(front.y() - rear.y(), front.x() - rear.x());
  // Distance divided by the radius is the angle in radians of a wheel rolling without slipping, so
  // a change of wheel size corrects the spin by itself.
  const double spin = WorldPx(area) / wheel;
  const double pace = std::clamp(speed / 36.0, 0.0, 1.0);

  // Dust behind the rear wheel when riding fast.
  if (speed > 18) {
    painter.setPen(Qt::NoPen);
    const double strength = std::clamp((speed - 18) / 18.0, 0.0, 1.0);
    // The puffs share one cycle, 1.9 times a second, at evenly spaced ages, which makes a steady
    // stream without storing particles. Each grows, drifts back and fades as it ages. At 27 km/h
    // the strength is 0.5, so a fresh puff has alpha 75.
    for (int i = 0; i < 14; ++i) {
      double age = Clock * 1.9 + i / 14.0;
      age -= std::floor(age);
      const double dx = -(10 + 70 * age) * s;
      const double dy = -(4 + 26 * age * Hash(i + 21)) * s;
      painter.setBrush(QColor(0xd7, 0xbf, 0x9a, static_cast<int>(150 * (1 - age) * strength)));
      painter.drawEllipse(QPointF(rear.x() + dx, rear.y() + wheel + dy), (3 + 7 * age) * s,
                          (3 + 7 * age) * s);
    }
  }

  painter.save();
  // From here to the restore the origin is midway between the hubs and x runs along the bicycle,
  // so frame, legs and body need no slope of their own.
  painter.translate((rear + front) / 2);
  painter.rotate(tilt * 180 / kPi);
  const QPointF rearHub(-half, 0);
  const QPointF frontHub(half, 0);

  // Wheels: tyre, rim and turning spokes.
  for (const QPointF hub : {rearHub, frontHub}) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x21, 0x21, 0x21), 4.5 * s));
    painter.drawEllipse(hub, wheel - 2 * s, wheel - 2 * s);
    painter.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1.2 * s));
    painter.drawEllipse(hub, wheel - 5 * s, wheel - 5 * s);
    for (int k = 0; k < 8; ++k) {
      const double a = spin + k * kPi / 4;
      painter.drawLine(hub, hub + QPointF(std::cos(a), std::sin(a)) * (wheel - 5 * s));
    }
    painter.setBrush(QColor(0x42, 0x42, 0x42));
    painter.drawEllipse(hub, 2.5 * s, 2.5 * s);
  }

  // Frame.
  const QPointF bracket(-4 * s, 4 * s);
  const QPointF seat(-13 * s, -30 * s);
  const QPointF headTop(20 * s, -31 * s);
  const QPointF headBottom(23 * s, -19 * s);
  const QColor frameColour(0x00, 0x89, 0x7b);
  painter.setPen(QPen(frameColour, 4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(rearHub, bracket);
  painter.drawLine(rearHub, Lerp(seat, bracket, 0.15));
  painter.drawLine(seat, bracket);
  painter.drawLine(Lerp(seat, bracket, 0.12), headTop);
  painter.drawLine(bracket, headBottom);
  painter.drawLine(headTop, frontHub);
  painter.setPen(QPen(QColor(0x37, 0x47, 0x4f), 3 * s, Qt::SolidLine, Qt::RoundCap));
  const QPointF bar(26 * s, -38 * s);
  painter.drawLine(headTop, headTop + QPointF(2 * s, -6 * s));
  painter.drawLine(headTop + QPointF(2 * s, -6 * s), bar);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x26, 0x32, 0x38));
  painter.drawRoundedRect(QRectF(seat.x() - 8 * s, seat.y() - 5 * s, 15 * s, 5 * s), 2 * s, 2 * s);

  // Pedals and legs: the cranks turn with the wheels (a low gear, so the legs move calmly).
  const double crank = spin * 0.45;
  const double crankLength = 9 * s;
  const QPointF hip(-10 * s, -38 * s);
  const double thigh = 25 * s;
  const double shin = 24 * s;
  // Finds the knee where a circle of thigh length around the hip meets one of shin length around
  // the foot. `along` is the distance towards the foot and `up` the distance sideways from that
  // line: with scale factor 1 and a foot 42 away they are about 21.6 and 12.6. The lower clamp
  // prevents a division by zero, and the upper one holds the leg just short of straight when the
  // pedal is farther off than the leg reaches.
  const auto knee = [&](QPointF foot) {
    const QPointF d = foot - hip;
    const double dist = std::clamp(std::hypot(d.x(), d.y()), 1.0, thigh + shin - 0.5);
    const double along = (thigh * thigh - shin * shin + dist * dist) / (2 * dist);
    const double up = std::sqrt(std::max(0.0, thigh * thigh - along * along));
    const QPointF unit = d / dist;
    // The knee bends forward, towards the handlebar.
    return hip + unit * along + QPointF(unit.y(), -unit.x()) * up;
  };
  const QColor skin(0xf1, 0xc2, 0x7d);
  const QColor shorts(0x26, 0x32, 0x38);
  // The cranks stand half a turn apart. The darker leg comes first, so the lighter one passes in
  // front of it.
  for (int side = 0; side < 2; ++side) {
    const double a = crank + side * kPi;
    const QPointF pedal = bracket + QPointF(std::cos(a), std::sin(a)) * crankLength;
    const QPointF k = knee(pedal);
    const QColor legColour = side == 0 ? skin.darker(115) : skin;
    painter.setPen(QPen(QColor(0x61, 0x61, 0x61), 2.5 * s, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(bracket, pedal);
    painter.setPen(QPen(shorts, 7 * s, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(hip, Lerp(hip, k, 0.6));
    painter.setPen(QPen(legColour, 5.5 * s, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(Lerp(hip, k, 0.55), k);
    painter.drawLine(k, pedal);
    painter.setPen(QPen(QColor(0x21, 0x21, 0x21), 4 * s, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(pedal - QPointF(3 * s, 0), pedal + QPointF(4 * s, 0));
  }

  // Body, leaning further forward the faster he rides.
  const QPointF shoulder(8 * s + 4 * s * pace, -62 * s + 5 * s * pace);
  painter.setPen(QPen(QColor(0xe5, 0x39, 0x35), 12 * s, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(hip, shoulder);
  painter.setPen(QPen(QColor(255, 255, 255), 2.5 * s, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(Lerp(hip, shoulder, 0.2), Lerp(hip, shoulder, 0.8));
  const QPointF elbow = Lerp(shoulder, bar, 0.5) + QPointF(0, 5 * s);
  painter.setPen(QPen(QColor(0xe5, 0x39, 0x35), 5 * s, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(shoulder, elbow);
  painter.setPen(QPen(skin, 4.5 * s, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(elbow, bar);
  const QPointF head = shoulder + QPointF(9 * s, -11 * s);
  painter.setPen(Qt::NoPen);
  painter.setBrush(skin);
  painter.drawEllipse(head, 7.5 * s, 7.5 * s);
  painter.setBrush(QColor(0xfd, 0xd8, 0x35));
  // Chord angles count in sixteenths of a degree, anticlockwise from three o'clock, so this fills
  // the upper half of the ellipse as the helmet.
  painter.drawChord(QRectF(head.x() - 9 * s, head.y() - 10 * s, 18 * s, 16 * s), 0, 180 * 16);
  painter.setBrush(QColor(0x21, 0x21, 0x21));
  painter.drawEllipse(head + QPointF(4 * s, 0), 1.3 * s, 1.3 * s);
  painter.restore();

  // Speed streaks in front of a fast rider's path.
  if (speed > 28) {
    const double strength = std::clamp((speed - 28) / 8.0, 0.0, 1.0);
    painter.setPen(QPen(QColor(255, 255, 255, static_cast<int>(140 * strength)), 2 * s,
                        Qt::SolidLine, Qt::RoundCap));
    // Drawn after the restore, so the streaks stay level on a slope. They start behind the rear
    // wheel and run backwards, and their opacity rises from nothing at 28 km/h to its full value
    // at 36.
    for (int i = 0; i < 5; ++i) {
      double t = Clock * 2.5 + i / 5.0;
      t -= std::floor(t);
      const double y = rear.y() - (20 + 55 * Hash(i + 50)) * s;
      const double x = rear.x() - (30 + 160 * t) * s;
      painter.drawLine(QPointF(x, y), QPointF(x - 30 * s, y));
    }
  }
}

}  // namespace velmora::game
