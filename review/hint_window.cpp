/*
 * Renders a hint once into an image, then shows that image in a window that fades in and later
 * hides itself. ActivateHint hides an earlier hint, measures the texts, draws the picture, places
 * the window and starts both timers, while the paint event just copies the picture. Measuring and
 * drawing have to use the same fonts and text width, or the text no longer fits its card.
 */
#include "review/hint_window.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace velmora {
namespace {

QFont TitleFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(16);
  font.setBold(true);
  return font;
}

QFont TextFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(14);
  return font;
}

// The very tall rectangle leaves the width as the limit that wraps the text. An empty text takes
// no height, so a hint without a title loses no space to it.
int TextHeight(const QFont& font, int width, const QString& text) {
  if (text.isEmpty()) {
    return 0;
  }
  return QFontMetrics(font)
      .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text)
      .height();
}

}  // namespace

TMyHintWindow::TMyHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("HintWindow"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  Timer.setInterval(30000);
  Timer.setSingleShot(true);
  AnimationTimer.setInterval(10);
  connect(&Timer, &QTimer::timeout, this, &TMyHintWindow::HideHint);
  connect(&AnimationTimer, &QTimer::timeout, this, &TMyHintWindow::AnimationStep);
}

// Of the 20, 10 is the margin on each side. At aWidth 300 the text gets 300 - 10 - 20 = 270
// pixels, and texts 18 and 32 high give 18 + 32 + 20 + 10 = 80.
int TMyHintWindow::CalcHintHeight(int aWidth, const QString& s1, const QString& s2) {
  const int textWidth = aWidth - ShadowOffset - 20;
  return static_cast<int>(std::lround(TextHeight(TitleFont(), textWidth, s1) +
                                      TextHeight(TextFont(), textWidth, s2) + 20 + ShadowOffset));
}

void TMyHintWindow::ActivateHint(int x, int y, int aWidth, const QString& s1, const QString& s2) {
  HideHint();
  const int h = CalcHintHeight(aWidth, s1, s2);
  FPicture = QImage(aWidth, h, QImage::Format_ARGB32_Premultiplied);
  FPicture.fill(Qt::transparent);
  {
    QPainter painter(&FPicture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, aWidth - ShadowOffset, h - ShadowOffset);
    // The shadow: nested rounded rectangles offset to the lower right, outside the card.
    static const int alphas[] = {5, 6, 8, 11, 15, 20, 26, 33, 41, 50};
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, aWidth, h));
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 10, 10);
    // The card is slightly translucent (alpha 240), so a shadow drawn beneath it would show
    // through and dull its colour.
    painter.setClipPath(outside.subtracted(cardPath));
    for (int step = 0; step < 10; ++step) {
      // Step 0 is 4 pixels larger than the card on each side, step 9 is 5 smaller. The widest one
      // ends at aWidth - 10 + 5 + 4 = aWidth - 1, just inside the picture.
      const QRectF r = card.translated(ShadowOffset / 2.0, ShadowOffset / 2.0)
                           .adjusted(step - 4, step - 4, 4 - step, 4 - step);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(96, 96, 96, alphas[step]));
      painter.drawRoundedRect(r, 20 - step, 20 - step);
    }
    painter.setClipping(false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xA5, 0x00, 240));
    painter.drawRoundedRect(card, 10, 10);
    const int textWidth = aWidth - ShadowOffset - 20;
    painter.setPen(Qt::black);
    int top = 10;
    if (!s1.isEmpty()) {
      painter.setFont(TitleFont());
      const int th = TextHeight(TitleFont(), textWidth, s1);
      painter.drawText(QRect(10, top, textWidth, th), Qt::TextWordWrap, s1);
      top += th;
    }
    painter.setFont(TextFont());
    painter.drawText(QRect(10, top, textWidth, h - top), Qt::TextWordWrap, s2);
  }
  setGeometry(x, y, aWidth, h);
  FAnimBlend = 0;
  // Set before show(), so the window does not flash at full strength ahead of the first fade step.
  setWindowOpacity(0);
  show();
  AnimationTimer.start();
  Timer.start();
  update();
}

void TMyHintWindow::HideHint() {
  Timer.stop();
  AnimationTimer.stop();
  hide();
}

void TMyHintWindow::AnimationStep() {
  // 255 / 12.75 makes 20 steps, about 200 ms at one step per 10 ms.
  FAnimBlend = std::min(255.0, FAnimBlend + AnimStepB);
  setWindowOpacity(FAnimBlend / 255.0);
  if (FAnimBlend >= 255.0) {
    AnimationTimer.stop();
  }
}

void TMyHintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Source mode replaces the window's pixels, alpha included, instead of blending the picture over
  // what was there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, FPicture);
}

}  // namespace velmora
