/*
 * Draws a value as a slider on a scale picture, with scale labels, the value as text and an
 * outline around the region under the mouse. The base class keeps position, range, regions and
 * labels and drives painting and mouse handling; the horizontal and vertical classes turn values
 * into pixels and back, and four concrete bars supply pictures, range, labels and value text.
 * Painting, hit testing and conversion all rest on the bar and thumb rectangles, so CalcRects has
 * to run after a change of size, range, position or picture. The stress bar puts its own piecewise
 * conversion in place of the plain one.
 */
#include "review/index_bars.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "review/bar_geometry.h"

namespace velmora {
namespace {

QFont BarFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The soft shadow behind a bar: nested rounded rectangles, darker towards the middle.
void DrawShadow(QPainter& painter, const QRectF& bar) {
  static const int alphas[] = {5, 6, 8, 11, 15, 20, 26, 33, 41, 50, 60};
  painter.setPen(Qt::NoPen);
  // Step 0 reaches 10 pixels beyond the bar with a corner radius of 10; step 10 lies on the bar
  // itself with a radius of 5. The layers are translucent and add up, which makes the inner part
  // darkest.
  for (int step = 0; step < 11; ++step) {
    const double grow = 10 - step;
    const double corner = 20 - step;
    painter.setBrush(QColor(96, 96, 96, alphas[step]));
    painter.drawRoundedRect(bar.adjusted(-grow, -grow, grow, grow), corner / 2, corner / 2);
  }
}

}  // namespace

// CalcRects is still pure virtual at this stage and cannot be called here. Each concrete bar runs
// it at the end of its own constructor, directly or through FSetPosition. Mouse tracking lets
// regions light up without a pressed button.
TIndBar::TIndBar(const QString& barPicture, const QString& thumbPicture, QWidget* parent)
    : QWidget(parent), img(barPicture), imgThumb(thumbPicture) {
  setMouseTracking(true);
  setMinimumSize(60, 60);
}

// The pointer leads into FRegions, so adding or clearing regions can invalidate it; use it at once
// and do not store it.
const TRegionInfo* TIndBar::CurrRegion() const {
  return FCurrRegion >= 0 ? &FRegions[static_cast<std::size_t>(FCurrRegion)] : nullptr;
}

void TIndBar::ClearRegions() {
  FRegions.clear();
  // A kept index would make CurrRegion read past the end of the emptied list.
  FCurrRegion = -1;
}

void TIndBar::AddRegion(double v1, double v2, const QColor& color, const QString& text) {
  FRegions.push_back({v1, v2, color, text});
}

void TIndBar::AddLabel(const QString& text, double value, TLabelAlignment alignment) {
  FLabels.push_back({text, value, alignment});
  update();
}

int TIndBar::RegionAt(double value) const {
  // The scale's band index is also a region index only if both lists have the same length and
  // order; the length is tested here, the order is up to whoever adds the regions. Without a
  // matching scale the regions are searched as half-open spans: with 0 to 25 and 25 to 50, the
  // value 25 falls into the second.
  if (FScale != nullptr && FScale->Bands.size() == FRegions.size()) {
    return static_cast<int>(norms::BandIndex(*FScale, value));
  }
  for (std::size_t i = 0; i < FRegions.size(); ++i) {
    if (FRegions[i].V1 <= value && value < FRegions[i].V2) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TIndBar::FSetPosition(double value) {
  // Stored as given, not clamped to the range, so the text can still show a value that lies beyond
  // the scale.
  FPosition = value;
  CalcRects();
  update();
}

void TIndBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter);
}

void TIndBar::resizeEvent(QResizeEvent*) {
  CalcRects();
}

void TIndBar::Draw(QPainter& painter) {
  if (!HasPictures()) {
    return;  // a missing picture leaves the bar undrawn
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The order sets the layers: shadow, scale picture, slider, labels, region outline, and the
  // value last so that nothing covers it.
  DrawShadow(painter, FBarRect);
  painter.drawImage(FBarRect, img);
  painter.drawImage(FThumbRect, imgThumb);
  PaintLabels(painter);
  if (const TRegionInfo* region = CurrRegion()) {
    painter.setPen(QPen(region->Color, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(RegionSpan(*region));
  }
  PaintValue(painter);
}

void TIndBar::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  // Points beside the scale picture belong to no region. The handler runs only when the region
  // changes, and gets a null region when the mouse moves off the last one.
  const int region = FBarRect.contains(at) ? RegionAt(ValueAtPos(at)) : -1;
  if (region != FCurrRegion) {
    FCurrRegion = region;
    update();
    if (OnShowHint) {
      OnShowHint(this, static_cast<int>(at.x()), static_cast<int>(at.y()), CurrRegion());
    }
  }
}

void TIndBar::leaveEvent(QEvent*) {
  if (FCurrRegion != -1) {
    FCurrRegion = -1;
    update();
  }
  // Called even if no region was current, so the handler is always told that the mouse has gone.
  if (OnShowHint) {
    OnShowHint(this, 0, 0, nullptr);
  }
}

// Horizontal bars.

void TsHBar::CalcRects() {
  const TBarRects r = HBarRects(size(), img.size(), imgThumb.size(), Fmin, Fmax, FPosition);
  FBarRect = r.Bar;
  FThumbRect = r.Thumb;
}

double TsHBar::ValueAtPos(const QPointF& point) const {
  return HBarValueAt(FBarRect, Fmin, Fmax, point.x());
}

// Linear from the bar's left edge: with left 10, width 200 and a range of 0 to 100, the value 15
// gives 10 + 15 * 200 / 100 = 40. Fmax must differ from Fmin.
double TsHBar::ValueToPos(double value) const {
  return FBarRect.left() + (value - Fmin) * FBarRect.width() / (Fmax - Fmin);
}

// Cuts the region to the scale, so a band running past its end is outlined only as far as the
// picture goes: on a scale of 0 to 7, a region from 5 to 100 spans 5 to 7.
QRectF TsHBar::RegionSpan(const TRegionInfo& region) const {
  const double a = ValueToPos(std::max(region.V1, Fmin));
  const double b = ValueToPos(std::min(region.V2, Fmax));
  return QRectF(a, FBarRect.top(), b - a, FBarRect.height());
}

void TsHBar::PaintLabels(QPainter& painter) {
  painter.setFont(BarFont(14, false));
  painter.setPen(Qt::black);
  const QFontMetrics metrics = painter.fontMetrics();
  const double top = FBarRect.bottom() + 10;
  for (const TBarLabel& label : FLabels) {
    const double x = ValueToPos(label.Value);
    const double width = metrics.horizontalAdvance(label.Text);
    // Near starts the text at its value and Far ends it there, which keeps the labels at both ends
    // of the scale from sticking out past the bar.
    const double left = label.Alignment == TLabelAlignment::Near     ? x
                        : label.Alignment == TLabelAlignment::Centre ? x - width / 2
                                                                     : x - width;
    painter.drawText(QPointF(left, top + metrics.ascent()), label.Text);
  }
}

void TsHBar::PaintValue(QPainter& painter) {
  painter.setFont(BarFont(18, true));
  painter.setPen(ValueIsWarning() ? Qt::red : Qt::black);
  const QString text = ValueText();
  const QFontMetrics metrics = painter.fontMetrics();
  const double centre = FThumbRect.center().x();
  double left = centre + 5;
  // Text that would cross the widget's right edge moves to the other side of the slider. With
  // width 300, centre 270 and a text of 40, 275 + 40 is too far, so it starts at 270 - 2 - 40 =
  // 228.
  if (left + metrics.horizontalAdvance(text) > width()) {
    left = centre - 2 - metrics.horizontalAdvance(text);
  }
  painter.drawText(QPointF(left, height() * 0.33 + metrics.ascent() / 2.0), text);
}

// Vertical bars.

void TsVBar::CalcRects() {
  const TBarRects r = VBarRects(size(), img.size(), imgThumb.size(), Fmin, Fmax, FPosition);
  FBarRect = r.Bar;
  FThumbRect = r.Thumb;
}

double TsVBar::ValueAtPos(const QPointF& point) const {
  return VBarValueAt(FBarRect, Fmin, Fmax, point.y());
}

double TsVBar::ValueToPos(double value) const {
  return VBarPixelOf(FBarRect, Fmin, Fmax, value);
}

// Pixels grow downwards while values grow upwards, so the upper limit V2 gives the top edge.
// Swapping the two would yield a negative height.
QRectF TsVBar::RegionSpan(const TRegionInfo& region) const {
  const double top = ValueToPos(std::min(region.V2, Fmax));
  const double bottom = ValueToPos(std::max(region.V1, Fmin));
  return QRectF(FBarRect.left(), top, FBarRect.width(), bottom - top);
}

void TsVBar::PaintLabels(QPainter& painter) {
  painter.setFont(BarFont(14, false));
  painter.setPen(Qt::black);
  const QFontMetrics metrics = painter.fontMetrics();
  for (const TBarLabel& label : FLabels) {
    const double y = ValueToPos(label.Value);
    const double right = FBarRect.left() - 4;
    // drawText takes a baseline. Near hangs the text below the value's pixel and Far sets it
    // above, which suits the top and bottom ends of the scale. For Centre with ascent 12 and
    // descent 4 the baseline is y + 4, so the text covers y - 8 to y + 8.
    const double baseline = label.Alignment == TLabelAlignment::Near ? y + metrics.ascent()
                            : label.Alignment == TLabelAlignment::Centre
                                ? y + (metrics.ascent() - metrics.descent()) / 2.0
                                : y - metrics.descent();
    painter.drawText(QPointF(right - metrics.horizontalAdvance(label.Text), baseline), label.Text);
  }
}

void TsVBar::PaintValue(QPainter& painter) {
  painter.setFont(BarFont(18, true));
  painter.setPen(ValueIsWarning() ? Qt::red : Qt::black);
  const QFontMetrics metrics = painter.fontMetrics();
  painter.drawText(QPointF(width() * 0.67, FThumbRect.center().y() - metrics.descent()),
                   ValueText());
}

// The four bars.

TsAdaptBar::TsAdaptBar(const QString& resFolder, QWidget* parent)
    : TsHBar(resFolder + QStringLiteral("adaptacia.png"),
             resFolder + QStringLiteral("zvezda-dlia-gorizont.png"), parent) {
  AddLabel(QStringLiteral("0"), 0, TLabelAlignment::Near);
  for (int v : {15, 30, 50, 80}) {
    AddLabel(QStringLiteral("%1%").arg(v), v, TLabelAlignment::Centre);
  }
  AddLabel(QStringLiteral("100%"), 100, TLabelAlignment::Far);
  CalcRects();
}

QString TsAdaptBar::ValueText() const {
  return QString::number(std::llround(FPosition)) + QLatin1Char('%');
}

TsBiolStarBar::TsBiolStarBar(const QString& resFolder, QWidget* parent)
    : TsHBar(resFolder + QStringLiteral("starenie.png"),
             resFolder + QStringLiteral("zvezda-dlia-gorizont.png"), parent) {
  // Range and position are set directly here, so the rectangles are not up to date until CalcRects
  // runs at the end.
  Fmax = 7;
  FPosition = 3.5;
  AddLabel(QLocale().toString(0.7, 'f', 1), 0.7, TLabelAlignment::Centre);
  AddLabel(QStringLiteral("2"), 2, TLabelAlignment::Centre);
  AddLabel(QStringLiteral("5"), 5, TLabelAlignment::Centre);
  CalcRects();
}

QString TsBiolStarBar::ValueText() const {
  return QStringLiteral("%1").arg(FPosition, 3, 'f', 1);
}

TsIndZdorovBar::TsIndZdorovBar(const QString& resFolder, QWidget* parent)
    : TsVBar(resFolder + QStringLiteral("zdorovie.png"),
             resFolder + QStringLiteral("zvezda-dlia-vertikaln.png"), parent) {
  AddLabel(QStringLiteral("0"), 0, TLabelAlignment::Far);
  for (int v : {25, 50, 75}) {
    AddLabel(QStringLiteral("%1%").arg(v), v, TLabelAlignment::Centre);
  }
  AddLabel(QStringLiteral("100%"), 100, TLabelAlignment::Near);
  CalcRects();
}

QString TsIndZdorovBar::ValueText() const {
  // Zero and negative values, such as the codes HealthIndex returns for missing input, are not
  // percentages. ValueIsWarning uses the same limit, so change both together.
  return FPosition > 0 ? QString::number(std::llround(FPosition)) + QLatin1Char('%')
                       : QStringLiteral("!!!");
}

TsIndStressBar::TsIndStressBar(const QString& resFolder, QWidget* parent)
    : TsVBar(resFolder + QStringLiteral("stress-1000.png"),
             resFolder + QStringLiteral("zvezda-dlia-vertikaln.png"), parent),
      img1(resFolder + QStringLiteral("stress-1000.png")),
      img2(resFolder + QStringLiteral("stress-3000.png")) {
  Fmax = 1000;
  FPosition = -1;  // so the first position sets the labels
  // Both pictures are already loaded, as members are built before this body. The virtual calls
  // made from here reach this class's own overrides.
  FSetPosition(3.5);
}

QString TsIndStressBar::ValueText() const {
  return QString::number(std::llround(FPosition));
}

void TsIndStressBar::CalcRects() {
  // The base class has to go first, since ValueToPos reads the FBarRect it sets. It places the
  // slider for an evenly divided range, so its height is then redone on the piecewise scale,
  // clamped so that a value past the end rests at the end.
  TsVBar::CalcRects();
  FThumbRect.moveTop(ValueToPos(std::clamp(FPosition, Fmin, Fmax)) - FThumbRect.height() / 2);
}

double TsIndStressBar::ValueAtPos(const QPointF& point) const {
  return StressValueAt(FBarRect, Fmax, point.y());
}

// The inherited label and region drawing goes through this virtual method, so it follows the
// piecewise scale without overrides of its own.
double TsIndStressBar::ValueToPos(double value) const {
  return StressPixelOf(FBarRect, Fmax, value);
}

void TsIndStressBar::FSetPosition(double value) {
  const double scale = StressScaleFor(value);
  // Picture and labels are rebuilt only when the scale switches, or the first time, when there are
  // no labels yet. This has to happen before the base call below, whose CalcRects uses the new
  // Fmax and picture.
  if (scale != Fmax || FLabels.empty()) {
    Fmax = scale;
    img = scale > 1000 ? img2 : img1;
    FLabels.clear();
    for (int v : {0, 30, 60, 120, 200, 500, 750, 1000}) {
      FLabels.push_back({QString::number(v), static_cast<double>(v), TLabelAlignment::Centre});
    }
    if (scale > 1000) {
      FLabels.push_back({QStringLiteral("3000"), 3000, TLabelAlignment::Centre});
    }
  }
  TIndBar::FSetPosition(value);
}

}  // namespace velmora
