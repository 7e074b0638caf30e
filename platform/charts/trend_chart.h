#pragma once

// A trend over the sessions of a training course: two line series against the session
// number, the first on the left value axis and the second (maroon) on the right one, a
// title, axis titles and a legend under the plot. Not shown on screen: it is drawn into
// pictures of the report.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QCustomPlot;
class QCPGraph;

namespace velmora::charts {

struct TrendAxis {
  QString Title;
  bool Automatic = true;  // follows the data
  double Minimum = 0;     // fixed range when not automatic
  double Maximum = 0;
};

class TrendChart {
 public:
  static constexpr int kWidth = 601;
  static constexpr int kHeight = 297;

  TrendChart();
  ~TrendChart();
  TrendChart(const TrendChart&) = delete;
  TrendChart& operator=(const TrendChart&) = delete;

  void SetTitle(const QString& title);
  // The session axis: 0.5 to 6.5, one tick per session.
  void SetBottomTitle(const QString& title);
  void SetLeft(const QString& seriesTitle, const TrendAxis& axis);
  void SetRight(const QString& seriesTitle, const TrendAxis& axis);

  void Clear();
  void AddLeft(double session, double value);
  void AddRight(double session, double value);
  std::vector<QPointF> LeftPoints() const;
  std::vector<QPointF> RightPoints() const;

  QString Title() const;

  // The chart drawn at `size` (pixels at 96 dpi) and `pixelRatio` times as many pixels,
  // the picture carrying that ratio so that it shows at `size` and prints sharp.
  QImage Render(QSize size = {kWidth, kHeight}, double pixelRatio = 2.0) const;

 private:
  void Rescale() const;

  std::unique_ptr<QCustomPlot> plot_;
  QCPGraph* left_ = nullptr;
  QCPGraph* right_ = nullptr;
  TrendAxis leftAxis_, rightAxis_;
};

}  // namespace velmora::charts
