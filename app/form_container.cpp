/*
 * Swaps the widgets of a container by a timed picture transition. ShowForm takes a picture of what
 * is on screen, puts the new form in place, takes its picture too and lays an overlay on top. From
 * then on the timer calls Tick, which has ComposeTransitionFrame draw the moment that the clock
 * has reached and removes the overlay at the end. Both pictures, the effect and the length stay in
 * members between ticks, so they are set before the timer starts.
 */
#include "app/form_container.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace velmora {

QImage ComposeTransitionFrame(const QImage& old, const QImage& next, TFormTransition effect,
                              double t) {
  t = std::clamp(t, 0.0, 1.0);
  const QSize size = next.size().expandedTo(old.size());
  QImage frame(size, QImage::Format_RGB32);
  frame.fill(Qt::white);
  QPainter p(&frame);
  const int w = size.width();
  switch (effect) {
    case TFormTransition::ftAlpha:
      p.drawImage(0, 0, old);
      p.setOpacity(std::round(t * 255) / 255.0);
      p.drawImage(0, 0, next);
      break;
    case TFormTransition::ftMoveLeft: {
      // The new picture enters from the right.
      const int shift = static_cast<int>(std::lround(t * w));
      // With w = 300 and t = 0.25 the shift is 75: the old picture starts at -75 and the next at
      // 225, so they stay edge to edge.
      p.drawImage(-shift, 0, old);
      p.drawImage(w - shift, 0, next);
      break;
    }
    case TFormTransition::ftMoveRight: {
      const int shift = static_cast<int>(std::lround(t * w));
      p.drawImage(shift, 0, old);
      p.drawImage(shift - w, 0, next);
      break;
    }
    case TFormTransition::ftCircle: {
      p.drawImage(0, 0, old);
      // The radius grows to the full diagonal, twice the way to a corner: for 300 x 400 it ends at
      // 500 and covers the whole frame from 250, at t = 0.5.
      const double radius = t * std::hypot(size.width(), size.height());
      QPainterPath circle;
      circle.addEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), radius, radius);
      p.setRenderHint(QPainter::Antialiasing);
      p.setClipPath(circle);
      p.drawImage(0, 0, next);
      break;
    }
  }
  return frame;
}

// Plays the frames over the container's forms and goes away at the end.
class TFormContainer::TOverlay : public QWidget {
 public:
  explicit TOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QImage frame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, frame);
  }
};

TFormContainer::TFormContainer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fcTV"));
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &TFormContainer::Tick);
}

void TFormContainer::AddForm(QWidget* form) {
  form->setParent(this);
  form->setGeometry(rect());
  form->hide();
}

void TFormContainer::ShowForm(QWidget* form, TFormTransition effect, int intervalMs) {
  if (form == nullptr) {
    return;
  }
  const bool canAnimate = isVisible() && width() > 0 && height() > 0 && intervalMs > 0;
  // The old picture has to be taken before the current form is hidden below. With no form on
  // screen the background stands in, stretched to the container, and without one a plain fill in
  // the window colour.
  if (canAnimate) {
    if (current_ != nullptr && current_->isVisible()) {
      old_ = current_->grab().toImage();
    } else if (!background_.isNull()) {
      old_ = background_.scaled(size());
    } else {
      old_ = QImage();
    }
    if (old_.isNull()) {
      old_ = QImage(size(), QImage::Format_RGB32);
      old_.fill(palette().color(QPalette::Window));
    }
  }
  if (current_ != nullptr && current_ != form) {
    current_->hide();
  }
  form->setGeometry(rect());
  form->show();
  current_ = form;
  if (!canAnimate) {
    return;
  }
  new_ = form->grab().toImage();
  effect_ = effect;
  interval_ = intervalMs;
  if (overlay_ == nullptr) {
    overlay_ = new TOverlay(this);
  }
  overlay_->setGeometry(rect());
  // The frame for t = 0 shows the old picture, so the new form, already visible beneath, does not
  // flash up before the first tick.
  overlay_->frame = ComposeTransitionFrame(old_, new_, effect_, 0);
  overlay_->show();
  overlay_->raise();
  clock_.start();
  timer_.start();
}

void TFormContainer::Tick() {
  // The share of time comes from the clock, not from counting ticks, so late ticks skip frames but
  // do not lengthen the transition: 125 ms of 500 give 0.25. `interval_` is above zero here
  // because ShowForm starts the timer only then.
  const double t = std::min(1.0, static_cast<double>(clock_.elapsed()) / interval_);
  if (overlay_ == nullptr) {
    timer_.stop();
    return;
  }
  if (t >= 1.0) {
    timer_.stop();
    delete overlay_;
    overlay_ = nullptr;
    old_ = QImage();
    new_ = QImage();
    return;
  }
  overlay_->frame = ComposeTransitionFrame(old_, new_, effect_, t);
  overlay_->update();
}

void TFormContainer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Hidden forms and a playing overlay are resized as well, since all of them are children that
  // fill the container.
  for (QObject* child : children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) {
      w->setGeometry(rect());
    }
  }
}

}  // namespace velmora
