#pragma once

// The landscape and the rider, painted side-on: sky by time of day (one per trial), sun and
// drifting clouds, far mountains, wooded hills and the rolling trail in parallax, distance
// posts, and the rider whose wheels and pedals turn with the distance ridden.

#include <QPainter>
#include <QRectF>
#include <QString>

namespace velmora::game {

class TTrailScene {
 public:
  // Moves the world on by `metres` and the clock by `dt` seconds.
  void Advance(double metres, double dt);
  // `trial` picks the time of day (0 or 1 morning, 2 noon, 3 evening); `speed` in km/h
  // tilts the rider and raises dust.
  void Paint(QPainter& painter, const QRectF& area, int trial, double speed) const;

  double WorldMetres() const { return World; }
  // The unit on the distance posts ("m").
  void SetMetreUnit(const QString& unit) { MetreUnit = unit; }

 private:
  void PaintSky(QPainter& painter, const QRectF& area, int trial) const;
  void PaintMountains(QPainter& painter, const QRectF& area, int trial) const;
  void PaintHills(QPainter& painter, const QRectF& area, int trial) const;
  void PaintTrail(QPainter& painter, const QRectF& area) const;
  void PaintRider(QPainter& painter, const QRectF& area, double speed) const;
  double GroundY(const QRectF& area, double worldPx) const;
  double Scale(const QRectF& area) const { return area.height() / 800.0; }
  double WorldPx(const QRectF& area) const;

  double World = 0;  // m
  double Clock = 0;  // s
  QString MetreUnit = QStringLiteral("m");
};

}  // namespace velmora::game
