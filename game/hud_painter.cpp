/*
 * Draws the overlay for one frame from a TFrameState snapshot. PaintHud picks the panels and cards
 * by phase, and each of them places itself against the edges or the centre of the area. Sizes are
 * written for a window 800 pixels high and multiplied by one scale, s, which is passed down to the
 * helpers. Nothing is kept between frames: the animations are computed from the elapsed times in
 * the snapshot. The helpers leave their pen, brush and font on the painter, so each drawing step
 * sets what it needs, and PaintHud restores the caller's state at the end.
 */
#include "game/hud_painter.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "game/results_file.h"

namespace velmora::game {

namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kInk(0x26, 0x32, 0x38);
const QColor kMuted(0x60, 0x6b, 0x73);
const QColor kAccent(0x00, 0x89, 0x7b);
const QColor kWarm(0xef, 0x6c, 0x00);

// Only the height counts: 800 pixels give 1. The limits keep text legible in low windows and
// panels moderate in tall ones: 400 pixels would give 0.5 but yield 0.6, and from 1600 pixels on
// the scale stays at 2.
double ScaleOf(const QRectF& area) {
  return std::clamp(area.height() / 800.0, 0.6, 2.0);
}

// The shadow is the same rounded box drawn 3 units lower, so it has to come first; the white box
// then covers all but its lower rim. A smaller alpha lets more of the scene show through.
void Panel(QPainter& painter, const QRectF& box, double s, int alpha = 225) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 40));
  painter.drawRoundedRect(box.translated(0, 3 * s), 14 * s, 14 * s);
  painter.setBrush(QColor(255, 255, 255, alpha));
  painter.drawRoundedRect(box, 14 * s, 14 * s);
}

// Sizes are cut to whole pixels and never fall below 8. The font is taken from the painter and put
// back changed, so size and weight last until the next call, while the family stays the caller's.
void Text(QPainter& painter, const QRectF& box, const QString& text, double px, bool bold,
          const QColor& colour, int align = Qt::AlignLeft | Qt::AlignVCenter) {
  QFont font = painter.font();
  font.setPixelSize(std::max(8, static_cast<int>(px)));
  font.setBold(bold);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(box, align, text);
}

// Rounds up, so 0:00 appears only when the time has run out, and a negative rest also reads 0:00.
// For example, 65.2 s becomes 66 and shows as 1:06; the seconds are padded to two digits.
QString Clock(double seconds) {
  const int total = std::max(0, static_cast<int>(std::ceil(seconds)));
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

void Bar(QPainter& painter, const QRectF& box, double share, const QColor& colour, double s) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 28));
  painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  QRectF filled = box;
  // The filled part is at least as wide as the bar is high, or its round ends would not fit: at
  // 100 by 8 pixels, a share of 0.02 would be 2 wide but is drawn 8 wide. That is why a share near
  // zero is skipped altogether below, and a share above 1 simply fills the bar.
  filled.setWidth(std::max(box.height(), box.width() * std::clamp(share, 0.0, 1.0)));
  if (share > 0.001) {
    painter.setBrush(colour);
    painter.drawRoundedRect(filled, box.height() / 2, box.height() / 2);
  }
  (void)s;
}

// Ten corners, 36 degrees apart, alternate between the outer radius and 0.45 of it. The first lies
// at -90 degrees, which points up because y grows downwards on the screen.
QPainterPath Star(QPointF centre, double outer) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? outer : outer * 0.45;
    const double a = -kPi / 2 + i * kPi / 5;
    const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * r;
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  path.closeSubpath();
  return path;
}

// Two mirrored curves: from the lower tip, 0.35 of the size below the centre, up the left side to
// the notch 0.45 above it, then down the right side to the tip again. The control points lie
// outside the outline, so the shape is narrower than their 1.1 suggests.
QPainterPath Heart(QPointF centre, double size) {
  QPainterPath path;
  const double w = size;
  path.moveTo(centre + QPointF(0, w * 0.35));
  path.cubicTo(centre + QPointF(-w * 1.1, -w * 0.35), centre + QPointF(-w * 0.45, -w * 1.0),
               centre + QPointF(0, -w * 0.45));
  path.cubicTo(centre + QPointF(w * 0.45, -w * 1.0), centre + QPointF(w * 1.1, -w * 0.35),
               centre + QPointF(0, w * 0.35));
  return path;
}

void PlayerPanel(QPainter& painter, const QRectF& area, const TFrameState& state,
                 const TGameTexts& texts, double s) {
  const QRectF box(area.left() + 20 * s, area.top() + 20 * s, 300 * s, 112 * s);
  Panel(painter, box, s);
  Text(painter, box.adjusted(18 * s, 10 * s, -18 * s, 0).adjusted(0, 0, 0, -80 * s),
       texts(TTextId::Title).toUpper(), 12 * s, true, kAccent);
  const QString player = state.Player.isEmpty() ? QStringLiteral("—") : state.Player;
  Text(painter, QRectF(box.left() + 18 * s, box.top() + 30 * s, box.width() - 36 * s, 30 * s),
       painter.fontMetrics().elidedText(player, Qt::ElideRight, static_cast<int>(260 * s)), 24 * s,
       true, kInk);
  // Trial 0 means that no trial has begun, so the line is left out. It takes the left of the row;
  // while riding, the remaining time is right-aligned in the same row.
  if (state.Trial > 0) {
    Text(painter, QRectF(box.left() + 18 * s, box.top() + 62 * s, 170 * s, 22 * s),
         texts(TTextId::TrialOf).arg(state.Trial).arg(kTrialCount), 15 * s, false, kMuted);
  }
  if (state.Phase == TPhase::Riding) {
    Text(painter, QRectF(box.left() + 18 * s, box.top() + 62 * s, box.width() - 36 * s, 22 * s),
         Clock(state.PhaseLength - state.PhaseElapsed), 15 * s, true, kInk,
         Qt::AlignRight | Qt::AlignVCenter);
    // The length is checked first, so a phase without a length shows an empty bar instead of
    // dividing by zero.
    Bar(painter, QRectF(box.left() + 18 * s, box.top() + 90 * s, box.width() - 36 * s, 8 * s),
        state.PhaseLength > 0 ? state.PhaseElapsed / state.PhaseLength : 0, kAccent, s);
  }
}

void ScorePanel(QPainter& painter, const QRectF& area, const TFrameState& state,
                const TGameTexts& texts, double s) {
  const QRectF box(area.right() - 240 * s, area.top() + 20 * s, 220 * s, 112 * s);
  Panel(painter, box, s);
  Text(painter, QRectF(box.left() + 18 * s, box.top() + 10 * s, 180 * s, 20 * s),
       texts(TTextId::Score).toUpper(), 12 * s, true, kAccent);
  Text(painter, QRectF(box.left() + 18 * s, box.top() + 28 * s, box.width() - 36 * s, 46 * s),
       QString::number(state.Score), 40 * s, true, kInk);
  // At least five places are drawn, with the unearned ones in grey, and at most eight: 3 stars
  // give three gold and two grey. Beyond eight, the full number is written out as well, so 11
  // stars add "×11".
  const int shown = std::min(state.Stars, 8);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < std::max(shown, 5); ++i) {
    painter.setBrush(i < shown ? QColor(0xff, 0xb3, 0x00) : QColor(0, 0, 0, 30));
    painter.drawPath(Star(QPointF(box.left() + (28 + i * 24) * s, box.top() + 90 * s), 10 * s));
  }
  if (state.Stars > shown) {
    Text(painter, QRectF(box.right() - 50 * s, box.top() + 80 * s, 36 * s, 20 * s),
         QStringLiteral("×%1").arg(state.Stars), 13 * s, true, kInk,
         Qt::AlignRight | Qt::AlignVCenter);
  }
}

void Speedometer(QPainter& painter, const QRectF& area, const TFrameState& state,
                 const TGameTexts& texts, double s) {
  const QRectF box(area.left() + 20 * s, area.bottom() - 170 * s, 250 * s, 150 * s);
  Panel(painter, box, s);
  const QPointF centre(box.center().x(), box.top() + 96 * s);
  const double radius = 72 * s;
  const QRectF arc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // Top of the scale in km/h. Faster speeds leave the needle at the end of the arc, while the
  // number below still shows the real speed.
  constexpr double kMax = 40;
  // 200 degrees from the lower left to the lower right, slow to fast.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 30), 12 * s, Qt::SolidLine, Qt::FlatCap));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so the
  // negative span runs clockwise, over the top. The coloured arc below uses the same start and a
  // part of the same span, and must change together with this one.
  painter.drawArc(arc, 190 * 16, -200 * 16);
  // The gradient's stops run counter-clockwise from 190 degrees while the arc runs clockwise, so
  // rising speed reads them backwards from 1.0. Red marks standstill, and green, at stop 0.56,
  // falls near 32 km/h. Stop 1.0 repeats the colour of stop 0.0 so that there is no seam where the
  // circle closes.
  QConicalGradient band(centre, 190);
  band.setColorAt(0.0, QColor(0xe5, 0x73, 0x73));
  band.setColorAt(0.28, QColor(0xff, 0xca, 0x28));
  band.setColorAt(0.56, QColor(0x66, 0xbb, 0x6a));
  band.setColorAt(1.0, QColor(0xe5, 0x73, 0x73));
  const double share = std::clamp(state.Speed / kMax, 0.0, 1.0);
  painter.setPen(QPen(QBrush(band), 12 * s, Qt::SolidLine, Qt::FlatCap));
  painter.drawArc(arc, 190 * 16, static_cast<int>(-200 * 16 * share));
  // The needle follows the arc's own angles: 20 km/h is a share of 0.5, which gives 90 degrees,
  // straight up. The sine is negated when drawing because y grows downwards.
  const double a = (190 - 200 * share) * kPi / 180;
  painter.setPen(QPen(kInk, 3 * s, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, centre + QPointF(std::cos(a), -std::sin(a)) * (radius - 16 * s));
  painter.setBrush(kInk);
  painter.drawEllipse(centre, 5 * s, 5 * s);
  Text(painter, QRectF(box.left(), centre.y() + 6 * s, box.width(), 30 * s),
       QStringLiteral("%1 %2").arg(std::lround(state.Speed)).arg(texts(TTextId::KmH)), 22 * s, true,
       kInk, Qt::AlignCenter);
  Text(painter, QRectF(box.left() + 14 * s, box.top() + 6 * s, 120 * s, 18 * s),
       texts(TTextId::Speed).toUpper(), 11 * s, true, kAccent);
  Text(painter, QRectF(box.right() - 120 * s, box.top() + 6 * s, 106 * s, 18 * s),
       QStringLiteral("%1 %2").arg(std::lround(state.Distance)).arg(texts(TTextId::Metres)), 13 * s,
       true, kMuted, Qt::AlignRight | Qt::AlignVCenter);
}

void HeartPanel(QPainter& painter, const QRectF& area, const TFrameState& state,
                const TGameTexts& texts, double s) {
  const QRectF box(area.right() - 300 * s, area.bottom() - 170 * s, 280 * s, 150 * s);
  Panel(painter, box, s);
  // The heart swells with each beat and settles within a third of a second.
  const double pulse = std::exp(-std::max(0.0, state.SinceBeat) * 7);
  const QPointF heartAt(box.left() + 44 * s, box.top() + 50 * s);
  painter.setPen(Qt::NoPen);
  painter.setBrush(state.SignalLost ? QColor(0xb0, 0xbe, 0xc5) : QColor(0xe5, 0x39, 0x35));
  painter.drawPath(Heart(heartAt, (20 + 6 * pulse) * s));
  // Also guards the division for the pulse below, which is reached only with a positive interval:
  // 860 ms gives 60000 / 860, shown as 70.
  const bool hasRR = state.LastRR > 0 && !state.SignalLost;
  Text(painter, QRectF(box.left() + 80 * s, box.top() + 18 * s, 180 * s, 34 * s),
       hasRR ? QStringLiteral("%1 %2").arg(std::lround(state.LastRR)).arg(texts(TTextId::Ms))
             : texts(TTextId::SignalLost),
       hasRR ? 26 * s : 18 * s, true, hasRR ? kInk : kMuted);
  if (hasRR) {
    Text(painter, QRectF(box.left() + 80 * s, box.top() + 50 * s, 180 * s, 20 * s),
         QStringLiteral("%1 %2 %3")
             .arg(texts(TTextId::Pulse))
             .arg(std::lround(60000.0 / state.LastRR))
             .arg(texts(TTextId::Bpm)),
         14 * s, false, kMuted);
  }
  const double left = box.left() + 18 * s;
  const double width = box.width() - 36 * s;
  QString baseline = texts(TTextId::Baseline) + QStringLiteral(": ");
  // Until there is a positive baseline, an ellipsis holds its place.
  baseline += state.Baseline > 0
                  ? QStringLiteral("%1 %2").arg(std::lround(state.Baseline)).arg(texts(TTextId::Ms))
                  : QStringLiteral("…");
  Text(painter, QRectF(left, box.top() + 78 * s, width, 18 * s), baseline, 13 * s, false, kMuted);
  Text(painter, QRectF(left, box.top() + 100 * s, 90 * s, 16 * s), texts(TTextId::Calm), 12 * s,
       true, kInk);
  // Calm and evenness go in as shares from 0 to 1; Bar cuts off whatever lies outside.
  Bar(painter, QRectF(left + 92 * s, box.top() + 104 * s, width - 92 * s, 9 * s), state.Calm,
      kAccent, s);
  Text(painter, QRectF(left, box.top() + 122 * s, 90 * s, 16 * s), texts(TTextId::Even), 12 * s,
       true, kInk);
  Bar(painter, QRectF(left + 92 * s, box.top() + 126 * s, width - 92 * s, 9 * s), state.Even,
      QColor(0x42, 0xa5, 0xf5), s);
}

void Banner(QPainter& painter, const QRectF& area, const QString& text, const QColor& colour,
            double s) {
  QFont font = painter.font();
  // Size and weight must match the Text call at the end, because the pill's width is measured with
  // this font. The 48 units added leave 24 on each side of the text.
  font.setPixelSize(static_cast<int>(18 * s));
  font.setBold(true);
  const double width = QFontMetricsF(font).horizontalAdvance(text) + 48 * s;
  const QRectF box(area.center().x() - width / 2, area.top() + 150 * s, width, 42 * s);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 40));
  painter.drawRoundedRect(box.translated(0, 3 * s), 21 * s, 21 * s);
  painter.setBrush(colour);
  painter.drawRoundedRect(box, 21 * s, 21 * s);
  Text(painter, box, text, 18 * s, true, Qt::white, Qt::AlignCenter);
}

// The card sits above the middle by 6% of the area's height, 48 pixels in a window 800 high.
QRectF CentreCard(const QRectF& area, double w, double h) {
  return QRectF(area.center().x() - w / 2, area.center().y() - h / 2 - area.height() * 0.06, w, h);
}

void ConnectingCard(QPainter& painter, const QRectF& area, const TFrameState& state,
                    const TGameTexts& texts, double s) {
  const QRectF box = CentreCard(area, 560 * s, 170 * s);
  Panel(painter, box, s, 240);
  Text(painter, box.adjusted(0, 20 * s, 0, -100 * s), texts(TTextId::Title), 34 * s, true, kAccent,
       Qt::AlignCenter);
  Text(painter, box.adjusted(0, 72 * s, 0, -58 * s), texts(TTextId::Connecting), 20 * s, true, kInk,
       Qt::AlignCenter);
  Text(painter, box.adjusted(20 * s, 110 * s, -20 * s, -20 * s), texts(TTextId::ConnectingHint),
       14 * s, false, kMuted, Qt::AlignCenter | Qt::TextWordWrap);
  // A small running light shows that the game is alive while it waits.
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    // Each dot flares up and fades over half a second, its alpha going from 255 towards 60. The
    // dots are a third of a cycle apart, and a dot further right is further on in its cycle, so
    // the light runs from right to left.
    const double phase = std::fmod(state.PhaseElapsed * 2 + i * 0.33, 1.0);
    painter.setBrush(QColor(0x00, 0x89, 0x7b, static_cast<int>(60 + 195 * (1 - phase))));
    painter.drawEllipse(QPointF(box.center().x() + (i - 1) * 18 * s, box.bottom() - 14 * s), 4 * s,
                        4 * s);
  }
}

void CountdownCard(QPainter& painter, const QRectF& area, const TFrameState& state,
                   const TGameTexts& texts, double s) {
  const QRectF box = CentreCard(area, 380 * s, 220 * s);
  Panel(painter, box, s, 235);
  Text(painter, box.adjusted(0, 18 * s, 0, -160 * s),
       texts(TTextId::TrialOf).arg(state.Trial).arg(kTrialCount), 22 * s, true, kAccent,
       Qt::AlignCenter);
  const double left = state.PhaseLength - state.PhaseElapsed;
  // The last quarter of the phase is kept for the Go text, and the numbers count down through the
  // rest. With a length of 4 s, for example, the card shows 3, 2 and 1 for a second each, and at 3
  // s the value reaches 0 and Go appears.
  const int number = static_cast<int>(std::ceil(left - state.PhaseLength / 4));
  const QString big = number > 0 ? QString::number(number) : texts(TTextId::Go);
  Text(painter, box.adjusted(0, 60 * s, 0, -50 * s), big, 84 * s, true, number > 0 ? kInk : kWarm,
       Qt::AlignCenter);
  Text(painter, box.adjusted(0, 170 * s, 0, -14 * s), texts(TTextId::GetReady), 16 * s, false,
       kMuted, Qt::AlignCenter);
}

void RestCard(QPainter& painter, const QRectF& area, const TFrameState& state,
              const TGameTexts& texts, double s) {
  // Without this check, back() on an empty list would be undefined. The card reads the stored
  // result of the last trial, not the ride's running values.
  if (state.Results.empty()) {
    return;
  }
  const TTrialResult& last = state.Results.back();
  const QRectF box = CentreCard(area, 440 * s, 250 * s);
  Panel(painter, box, s, 240);
  Text(painter, box.adjusted(0, 18 * s, 0, -190 * s), texts(TTextId::TrialDone).arg(last.Trial),
       24 * s, true, kAccent, Qt::AlignCenter);
  Text(painter, box.adjusted(0, 60 * s, 0, -110 * s), QString::number(last.Score), 64 * s, true,
       kInk, Qt::AlignCenter);
  Text(painter, box.adjusted(0, 140 * s, 0, -80 * s),
       QStringLiteral("%1 %2 %3   ·   %4 %5")
           .arg(texts(TTextId::Distance))
           .arg(std::lround(last.Distance))
           .arg(texts(TTextId::Metres))
           .arg(texts(TTextId::Stars))
           .arg(last.Stars),
       16 * s, false, kMuted, Qt::AlignCenter);
  Text(painter, box.adjusted(0, 190 * s, 0, -18 * s),
       texts(TTextId::NextTrial)
           .arg(std::max(0, static_cast<int>(std::ceil(state.PhaseLength - state.PhaseElapsed)))),
       16 * s, true, kInk, Qt::AlignCenter);
}

void SummaryCard(QPainter& painter, const QRectF& area, const TFrameState& state,
                 const TGameTexts& texts, double s) {
  const double rowHeight = 38 * s;
  // The fixed 250 units hold the title and heading row, 108 together, and 142 below the trial rows
  // for the total, the best trial and the saved note. Another fixed line needs a larger number
  // here.
  const QRectF box = CentreCard(area, 560 * s, 250 * s + rowHeight * state.Results.size());
  Panel(painter, box, s, 245);
  Text(painter, QRectF(box.left(), box.top() + 16 * s, box.width(), 40 * s),
       texts(TTextId::Finished), 30 * s, true, kAccent, Qt::AlignCenter);
  // 0 when there are no results, which leaves out the line for the best trial further down.
  const int best = BestTrial(state.Results);
  const std::array<double, 4> columns{0.08, 0.40, 0.62, 0.84};
  double y = box.top() + 70 * s;
  // Captures y by reference, so moving y on is all it takes to start the next row. Column 0 is
  // left-aligned from its x; the others are centred on theirs, in a field 120 units wide.
  const auto cell = [&](int column, const QString& text, bool bold, const QColor& colour) {
    const double x = box.left() + box.width() * columns[static_cast<size_t>(column)];
    const int align = column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    Text(painter,
         QRectF(column == 0 ? x : x - 60 * s, y, column == 0 ? 200 * s : 120 * s, rowHeight), text,
         16 * s, bold, colour, align);
  };
  cell(1, texts(TTextId::Score), true, kMuted);
  cell(2, texts(TTextId::Distance), true, kMuted);
  cell(3, texts(TTextId::Stars), true, kMuted);
  y += rowHeight;
  int total = 0;
  for (const TTrialResult& result : state.Results) {
    // The highlight is painted before the row's cells, or it would cover their text.
    if (result.Trial == best) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0xff, 0xf3, 0xc4));
      painter.drawRoundedRect(
          QRectF(box.left() + 20 * s, y + 2 * s, box.width() - 40 * s, rowHeight - 4 * s), 8 * s,
          8 * s);
    }
    cell(0, texts(TTextId::TrialOf).arg(result.Trial).arg(kTrialCount), true, kInk);
    cell(1, QString::number(result.Score), true, kInk);
    cell(2, QStringLiteral("%1 %2").arg(std::lround(result.Distance)).arg(texts(TTextId::Metres)),
         false, kInk);
    cell(3, QString::number(result.Stars), false, kInk);
    total += result.Score;
    y += rowHeight;
  }
  Text(painter, QRectF(box.left(), y + 10 * s, box.width(), 40 * s),
       QStringLiteral("%1: %2").arg(texts(TTextId::Total)).arg(total), 26 * s, true, kInk,
       Qt::AlignCenter);
  if (best > 0) {
    Text(painter, QRectF(box.left(), y + 52 * s, box.width(), 24 * s),
         QStringLiteral("%1: %2").arg(texts(TTextId::Best)).arg(best), 15 * s, false, kMuted,
         Qt::AlignCenter);
  }
  if (state.ResultsSaved) {
    Text(painter, QRectF(box.left(), box.bottom() - 36 * s, box.width(), 24 * s),
         texts(TTextId::Saved), 13 * s, false, kAccent, Qt::AlignCenter);
  }
}

}  // namespace

void PaintHud(QPainter& painter, const QRectF& area, const TFrameState& state,
              const TGameTexts& texts) {
  const double s = ScaleOf(area);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  switch (state.Phase) {
    case TPhase::Connecting:
      ConnectingCard(painter, area, state, texts, s);
      break;
    case TPhase::Countdown:
      PlayerPanel(painter, area, state, texts, s);
      ScorePanel(painter, area, state, texts, s);
      CountdownCard(painter, area, state, texts, s);
      break;
    case TPhase::Riding:
      PlayerPanel(painter, area, state, texts, s);
      ScorePanel(painter, area, state, texts, s);
      Speedometer(painter, area, state, texts, s);
      HeartPanel(painter, area, state, texts, s);
      // Only one banner fits, so the order sets the priority: a lost signal hides the warm-up
      // notice, and both hide the hints, which would mean little without a steady reading.
      if (state.SignalLost) {
        Banner(painter, area, texts(TTextId::SignalLost), QColor(0x78, 0x90, 0x9c), s);
      } else if (state.WarmingUp) {
        Banner(painter, area,
               texts(TTextId::WarmUp) + QStringLiteral(" · ") + texts(TTextId::WarmUpHint),
               QColor(0x42, 0x7b, 0xc4), s);
      } else if (state.Calm >= 0.7 && state.Even >= 0.5) {
        // Praise needs both values: calm at 0.9 with evenness at 0.4 still brings up the other
        // hint.
        Banner(painter, area, texts(TTextId::HintCalm), QColor(0x2e, 0x7d, 0x32), s);
      } else {
        Banner(painter, area, texts(TTextId::HintFaster), QColor(0xef, 0x6c, 0x00, 230), s);
      }
      break;
    case TPhase::Rest:
      PlayerPanel(painter, area, state, texts, s);
      RestCard(painter, area, state, texts, s);
      break;
    case TPhase::Finished:
      SummaryCard(painter, area, state, texts, s);
      break;
  }
  painter.restore();
}

}  // namespace velmora::game
