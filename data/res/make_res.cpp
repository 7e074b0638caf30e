// Draws the pictures of the review's index bars into a folder ("res/" of the program):
// the four scales (adaptation, ageing, health, stress on its 1000 and 3000 scales) and
// the two star sliders. The colours follow the value regions the review outlines on
// them; the stress scales follow its piecewise layout (thirds).
//
// usage: velmora_make_res OUTDIR

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Stop {
  double at;  // 0 ... 1 along the scale, from its low end
  QColor color;
};

// A scale along its length: colour stops blended softly at the region borders, a glossy
// top light, a thin dark rim, and fine ticks at the borders.
QImage DrawScale(int length, int thickness, bool vertical, const std::vector<Stop>& stops,
                 const std::vector<double>& ticks) {
  const QSize size = vertical ? QSize(thickness, length) : QSize(length, thickness);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);
  const double radius = thickness * 0.42;
  QPainterPath shape;
  shape.addRoundedRect(body, radius, radius);

  // Along the scale: low end at the left, or at the bottom for vertical scales.
  QLinearGradient along =
      vertical ? QLinearGradient(0, length, 0, 0) : QLinearGradient(0, 0, length, 0);
  for (const Stop& s : stops) {
    along.setColorAt(std::clamp(s.at, 0.0, 1.0), s.color);
  }
  p.fillPath(shape, along);

  // Across: a soft shade for depth and a glossy light on the upper (or left) half.
  QLinearGradient across =
      vertical ? QLinearGradient(0, 0, thickness, 0) : QLinearGradient(0, 0, 0, thickness);
  across.setColorAt(0.0, QColor(255, 255, 255, 150));
  across.setColorAt(0.45, QColor(255, 255, 255, 40));
  across.setColorAt(0.55, QColor(0, 0, 0, 0));
  across.setColorAt(1.0, QColor(0, 0, 0, 70));
  p.fillPath(shape, across);

  p.setClipPath(shape);
  p.setPen(QPen(QColor(255, 255, 255, 170), std::max(1.0, thickness / 28.0)));
  for (double t : ticks) {
    const double at = vertical ? length - t * length : t * length;
    if (vertical) {
      p.drawLine(QPointF(0, at), QPointF(thickness, at));
    } else {
      p.drawLine(QPointF(at, 0), QPointF(at, thickness));
    }
  }
  p.setClipping(false);
  p.setPen(QPen(QColor(40, 50, 60, 200), std::max(1.2, thickness / 24.0)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  return image;
}

// A golden five-pointed star with a marker line through its centre along the cross axis.
QImage DrawStar(int width, int height, bool vertical) {
  const int size = std::min(width, height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(width / 2.0, height / 2.0);
  const double outer = size * 0.44;
  const double inner = outer * 0.45;
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = -M_PI / 2 + i * M_PI / 5;
    const QPointF point(c.x() + r * std::cos(a), c.y() + r * std::sin(a) + size * 0.03);
    if (i == 0) {
      star.moveTo(point);
    } else {
      star.lineTo(point);
    }
  }
  star.closeSubpath();
  // Shadow.
  p.save();
  p.translate(size * 0.03, size * 0.04);
  p.fillPath(star, QColor(0, 0, 0, 70));
  p.restore();
  // The marker line shows the exact value under the star.
  p.setPen(QPen(QColor(30, 30, 30, 210), size * 0.035, Qt::SolidLine, Qt::RoundCap));
  if (vertical) {
    p.drawLine(QPointF(width * 0.02, c.y()), QPointF(width * 0.98, c.y()));
  } else {
    p.drawLine(QPointF(c.x(), height * 0.02), QPointF(c.x(), height * 0.98));
  }
  QRadialGradient gold(c - QPointF(size * 0.1, size * 0.12), outer * 1.2);
  gold.setColorAt(0.0, QColor(255, 250, 205));
  gold.setColorAt(0.45, QColor(255, 204, 51));
  gold.setColorAt(1.0, QColor(204, 132, 0));
  p.fillPath(star, gold);
  p.setPen(QPen(QColor(120, 70, 0), size * 0.022, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(star);
  return image;
}

bool Save(const QImage& image, const QString& folder, const char* name) {
  const QString path = folder + QLatin1Char('/') + QLatin1String(name);
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// Stops for regions [from, to) of a linear scale of `max`, each colour held over most of its
// region and blended over a short band at the borders.
std::vector<Stop> Regions(const std::vector<std::pair<double, QColor>>& borders, double max,
                          const std::function<double(double)>& place = {}) {
  std::vector<Stop> stops;
  auto at = [&](double v) { return place ? place(v) : v / max; };
  for (std::size_t i = 0; i < borders.size(); ++i) {
    const double from = at(borders[i].first);
    const double to = i + 1 < borders.size() ? at(borders[i + 1].first) : 1.0;
    const double blend = std::min(0.012, (to - from) / 4);
    stops.push_back({from + (i == 0 ? 0 : blend), borders[i].second});
    stops.push_back({to - (i + 1 == borders.size() ? 0 : blend), borders[i].second});
  }
  return stops;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_make_res OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  const QColor red(226, 45, 45), darkRed(150, 20, 20), yellow(250, 220, 40), green(46, 170, 70),
      lightGreen(150, 225, 140), orange(250, 160, 30), yellowGreen(160, 205, 50),
      blue(60, 110, 220);

  bool ok = true;
  // Sliders: 96 x 128 for the horizontal scales (a bar 36/128 of the control's height, the
  // labels below it within the control), 128 x 80 for the vertical ones (a bar 44/128 of
  // the control's width, the labels left of it).
  ok &= Save(DrawStar(96, 128, false), out, "zvezda-dlia-gorizont.png");
  ok &= Save(DrawStar(128, 80, true), out, "zvezda-dlia-vertikaln.png");
  ok &= Save(
      DrawScale(1024, 36, false,
                Regions({{0, red}, {15, lightGreen}, {30, green}, {50, yellow}, {80, red}}, 100),
                {0.15, 0.30, 0.50, 0.80}),
      out, "adaptacia.png");
  ok &=
      Save(DrawScale(1024, 36, false, Regions({{0, blue}, {0.7, green}, {2, orange}, {5, red}}, 7),
                     {0.7 / 7, 2.0 / 7, 5.0 / 7}),
           out, "starenie.png");
  ok &= Save(
      DrawScale(1024, 44, true, Regions({{0, darkRed}, {25, red}, {50, yellow}, {75, green}}, 100),
                {0.25, 0.5, 0.75}),
      out, "zdorovie.png");
  // Stress: 0 ... 200 in the lower third; 200 ... 1000 above it (1000 scale), or in the
  // middle third with 1000 ... 3000 in the upper one (3000 scale).
  auto stress1000 = [](double v) {
    return v <= 200 ? v / 200 / 3 : 1.0 / 3 + (v - 200) / 800 * 2 / 3;
  };
  auto stress3000 = [](double v) {
    return v <= 200    ? v / 200 / 3
           : v <= 1000 ? 1.0 / 3 + (v - 200) / 800 / 3
                       : 2.0 / 3 + (v - 1000) / 2000 / 3;
  };
  const std::vector<std::pair<double, QColor>> stressRegions{
      {0, orange}, {30, yellowGreen}, {60, green}, {120, yellowGreen}, {200, orange}, {500, red}};
  std::vector<double> ticks1000;
  std::vector<double> ticks3000;
  for (double v : {30, 60, 120, 200, 500, 750}) {
    ticks1000.push_back(stress1000(v));
    ticks3000.push_back(stress3000(v));
  }
  ticks3000.push_back(stress3000(1000));
  ok &= Save(DrawScale(1024, 44, true, Regions(stressRegions, 1000, stress1000), ticks1000), out,
             "stress-1000.png");
  auto regions3000 = stressRegions;
  regions3000.push_back({1000, darkRed});
  ok &= Save(DrawScale(1024, 44, true, Regions(regions3000, 3000, stress3000), ticks3000), out,
             "stress-3000.png");
  return ok ? 0 : 1;
}
