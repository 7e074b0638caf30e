#pragma once

// The left panel's container of the two list forms, which swaps them with a short
// animated transition: fade, slide left or right, or a growing circle. The frames are
// composed from pictures of the old and the new form. Unlike a blocking loop, the new
// form is in place at once and an overlay plays the frames on a timer, so the window
// keeps answering during the 500 ms.

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmora {

enum class TFormTransition { ftAlpha, ftMoveLeft, ftMoveRight, ftCircle };

// One frame at t (0 ... 1) of the transition from `old` to `next` (same size).
QImage ComposeTransitionFrame(const QImage& old, const QImage& next, TFormTransition effect,
                              double t);

class TFormContainer : public QWidget {
  Q_OBJECT

 public:
  explicit TFormContainer(QWidget* parent = nullptr);

  // Takes `form` as a child filling the container; hidden until shown.
  void AddForm(QWidget* form);
  // Shows `form` with the transition lasting `intervalMs`; it is the current form at once.
  void ShowForm(QWidget* form, TFormTransition effect, int intervalMs);
  QWidget* CurrentForm() const { return current_; }
  bool IsAnimating() const { return overlay_ != nullptr; }
  // Drawn behind the first form.
  void SetBackground(const QImage& background) { background_ = background; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Tick();

  QPointer<QWidget> current_;
  QImage background_;
  QImage old_;
  QImage new_;
  TFormTransition effect_ = TFormTransition::ftAlpha;
  int interval_ = 0;
  QElapsedTimer clock_;
  QTimer timer_;
  class TOverlay;
  TOverlay* overlay_ = nullptr;
};

}  // namespace velmora
