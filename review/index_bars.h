#pragma once

// The integral index bars: a scale picture with a star slider at the value, scale labels,
// coloured value regions outlined under the mouse (each with a hint), and the value
// written beside the slider. Two horizontal bars (price of adaptation, speed of ageing)
// and two vertical ones (health, stress with its piecewise scale).

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "analysis/clinical_norms.h"

namespace velmora {

struct TRegionInfo {
  double V1 = 0;  // [V1, V2)
  double V2 = 0;
  QColor Color;
  QString Text;
};

enum class TLabelAlignment { Near, Centre, Far };

struct TBarLabel {
  QString Text;
  double Value = 0;
  TLabelAlignment Alignment = TLabelAlignment::Centre;
};

class TIndBar : public QWidget {
  Q_OBJECT

 public:
  // sender, mouse position in the bar, the region under it or none.
  using ShowHintEvent = std::function<void(TIndBar*, int, int, const TRegionInfo*)>;

  TIndBar(const QString& barPicture, const QString& thumbPicture, QWidget* parent);

  double Position() const { return FPosition; }
  void SetPosition(double value) { FSetPosition(value); }
  double Minimum() const { return Fmin; }
  double Maximum() const { return Fmax; }
  const QRectF& BarRect() const { return FBarRect; }
  const QRectF& ThumbRect() const { return FThumbRect; }
  const TRegionInfo* CurrRegion() const;
  const std::vector<TBarLabel>& Labels() const { return FLabels; }
  bool HasPictures() const { return !img.isNull() && !imgThumb.isNull(); }

  void ClearRegions();
  void AddRegion(double v1, double v2, const QColor& color, const QString& text);
  // The regions are the bands of this norms scale, in its order: a value on an edge then
  // falls into the band the table gives it, as the index texts grade it.
  void SetScale(const norms::TScale* scale) { FScale = scale; }
  // The region a value falls into, or -1.
  int RegionAt(double value) const;
  void AddLabel(const QString& text, double value, TLabelAlignment alignment);
  // The value a point of the bar stands for.
  virtual double ValueAtPos(const QPointF& point) const = 0;
  // The pixel (x for horizontal, y for vertical bars) of a value.
  virtual double ValueToPos(double value) const = 0;
  // The text the bar writes beside its slider, and whether it is the red warning.
  virtual QString ValueText() const = 0;
  virtual bool ValueIsWarning() const { return false; }

  ShowHintEvent OnShowHint;

 protected:
  virtual void CalcRects() = 0;
  virtual void FSetPosition(double value);
  virtual void Draw(QPainter& painter);
  virtual void PaintLabels(QPainter& painter) = 0;
  virtual void PaintValue(QPainter& painter) = 0;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Outline of a region's span of the bar.
  virtual QRectF RegionSpan(const TRegionInfo& region) const = 0;

  QImage img;
  QImage imgThumb;
  QRectF FBarRect;
  QRectF FThumbRect;
  double FPosition = 20;
  double Fmin = 0;
  double Fmax = 100;
  int FCurrRegion = -1;
  const norms::TScale* FScale = nullptr;
  std::vector<TRegionInfo> FRegions;
  std::vector<TBarLabel> FLabels;
};

class TsHBar : public TIndBar {
  Q_OBJECT

 public:
  using TIndBar::TIndBar;
  double ValueAtPos(const QPointF& point) const override;
  double ValueToPos(double value) const override;

 protected:
  void CalcRects() override;
  void PaintLabels(QPainter& painter) override;
  void PaintValue(QPainter& painter) override;
  QRectF RegionSpan(const TRegionInfo& region) const override;
};

class TsVBar : public TIndBar {
  Q_OBJECT

 public:
  using TIndBar::TIndBar;
  double ValueAtPos(const QPointF& point) const override;
  double ValueToPos(double value) const override;

 protected:
  void CalcRects() override;
  void PaintLabels(QPainter& painter) override;
  void PaintValue(QPainter& painter) override;
  QRectF RegionSpan(const TRegionInfo& region) const override;
};

// Price of adaptation, 0 ... 100 %.
class TsAdaptBar : public TsHBar {
  Q_OBJECT

 public:
  TsAdaptBar(const QString& resFolder, QWidget* parent = nullptr);
  QString ValueText() const override;
};

// Speed of biological ageing, 0 ... 7.
class TsBiolStarBar : public TsHBar {
  Q_OBJECT

 public:
  TsBiolStarBar(const QString& resFolder, QWidget* parent = nullptr);
  QString ValueText() const override;
};

// Morpho-functional health, 0 ... 100 %; "!!!" in red when not computable.
class TsIndZdorovBar : public TsVBar {
  Q_OBJECT

 public:
  TsIndZdorovBar(const QString& resFolder, QWidget* parent = nullptr);
  QString ValueText() const override;
  bool ValueIsWarning() const override { return FPosition <= 0; }
};

// Stress index on a piecewise scale of 0 ... 1000, or 0 ... 3000 above 1000.
class TsIndStressBar : public TsVBar {
  Q_OBJECT

 public:
  TsIndStressBar(const QString& resFolder, QWidget* parent = nullptr);
  QString ValueText() const override;
  double ValueAtPos(const QPointF& point) const override;
  double ValueToPos(double value) const override;

 protected:
  void CalcRects() override;
  void FSetPosition(double value) override;

 private:
  QImage img1;  // 0 ... 1000
  QImage img2;  // 0 ... 3000
};

}  // namespace velmora
