#pragma once

// A pie chart drawn with the painter: slices with their labels beside them, a title, an
// optional legend of the slice labels.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

namespace velmora {

struct TPieSlice {
  QString Label;
  double Value = 0;  // the slice's size; shares of the total
  QColor Color;
};

class TPieChart : public QWidget {
  Q_OBJECT

 public:
  explicit TPieChart(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  void SetSlices(std::vector<TPieSlice> slices);
  const std::vector<TPieSlice>& Slices() const { return FSlices; }
  void SetLegendVisible(bool visible);

  QImage RenderToImage(const QSize& size);
  void CopyToClipboard();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Draw(QPainter& painter, const QRect& area) const;

  QString FTitle;
  std::vector<TPieSlice> FSlices;
  bool FLegend = false;
};

}  // namespace velmora
