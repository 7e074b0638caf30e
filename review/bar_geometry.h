#pragma once

// Geometry of the index bars: where the bar picture and the star slider go in a control
// of a given size, which value a pixel stands for, and the piecewise stress scale.

#include <QRectF>
#include <QSizeF>

namespace velmora {

struct TBarRects {
  QRectF Bar;
  QRectF Thumb;
};

// Horizontal bar: value grows to the right.
TBarRects HBarRects(QSizeF client, QSizeF barPicture, QSizeF thumbPicture, double min, double max,
                    double position);
double HBarValueAt(const QRectF& bar, double min, double max, double x);

// Vertical bar: value grows upwards; pixel of a value rounded to whole pixels.
TBarRects VBarRects(QSizeF client, QSizeF barPicture, QSizeF thumbPicture, double min, double max,
                    double position);
double VBarPixelOf(const QRectF& bar, double min, double max, double value);
double VBarValueAt(const QRectF& bar, double min, double max, double y);

// The stress scale: 0 ... 1000 (200 ... 1000 in the upper two thirds) or 0 ... 3000
// (1000 ... 3000, 200 ... 1000, 0 ... 200 in thirds). `max` is 1000 or 3000.
double StressPixelOf(const QRectF& bar, double max, double value);
double StressValueAt(const QRectF& bar, double max, double y);
// The scale a stress value needs.
inline double StressScaleFor(double value) {
  return value > 1000 ? 3000 : 1000;
}

}  // namespace velmora
