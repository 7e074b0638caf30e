#pragma once

// The review's ECG chart: the whole recording as one line, a window of it on a time axis
// in days, and two hooks where the review paints under the axes (suspicious fills) and
// over the line (beat markers). The overlay sits on a layer of its own, so moving a
// marker repaints only that layer. Mouse events of the plot are passed on as signals.

#include <QRect>
#include <functional>
#include <vector>

#include "platform/charts/chart_widget.h"

class QPainter;
class QMouseEvent;
class QCPGraph;

namespace velmora {

class TEcgReviewChart : public TChartWidget {
  Q_OBJECT

 public:
  using PaintHook = std::function<void(QPainter& painter, const QRect& plotArea)>;

  explicit TEcgReviewChart(QWidget* parent = nullptr);

  // The samples: times in s (ascending), values in µV.
  void SetSamples(const std::vector<double>& seconds, const std::vector<double>& values);
  void ClearSamples();
  // The window [startSeconds, startSeconds + widthSeconds], grid step a tenth of it.
  void SetWindow(double startSeconds, double widthSeconds);
  // Amplitude axis from `bottom` to `top`; inverted when bottom > top.
  void SetAmplitude(double bottom, double top);

  void SetUnderlay(PaintHook hook);
  void SetOverlay(PaintHook hook);

  // Pixel column of a time and back (s), in widget coordinates.
  double TimeToPixel(double seconds) const;
  double PixelToTime(double x) const;
  QRect PlotArea() const;

  // Repaints the markers alone (cheap), or everything.
  void RepaintOverlay();

 signals:
  void mousePressed(QMouseEvent* event);
  void mouseMoved(QMouseEvent* event);
  void mouseReleased(QMouseEvent* event);

 private:
  QCPGraph* FLine = nullptr;
};

}  // namespace velmora
