#pragma once

// `TMyHintWindow`: the review's hint, a frameless, translucent, top-most window that never
// takes the focus. It shows a bold title and a text on an orange rounded card with a soft
// shadow, fades in (alpha + 12.75 every 10 ms) and hides itself after 30 s.

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace velmora {

class TMyHintWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int ShadowOffset = 10;
  static constexpr double AnimStepB = 12.75;

  explicit TMyHintWindow(QWidget* parent = nullptr);

  // Shows S1 (bold, may be empty) and S2 at the screen position (x, y), aWidth wide.
  void ActivateHint(int x, int y, int aWidth, const QString& s1, const QString& s2);
  void HideHint();
  // The height the hint will have for these texts.
  static int CalcHintHeight(int aWidth, const QString& s1, const QString& s2);

  double AnimBlend() const { return FAnimBlend; }
  const QImage& Picture() const { return FPicture; }
  QTimer Timer;           // auto-hide, 30 s
  QTimer AnimationTimer;  // fade-in, 10 ms

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void AnimationStep();

  QImage FPicture;
  double FAnimBlend = 0;
};

}  // namespace velmora
