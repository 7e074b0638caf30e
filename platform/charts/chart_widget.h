#pragma once

// The base of every chart of the program: a widget hosting one QCustomPlot with the
// program's look (white plot, light grid, a title above), rendering to an image of any
// size and copying itself to the clipboard (also from its context menu).
//
// Streaming use: append to the series as data arrive, then ask for one queued replot
// per batch (RequestReplot), never one per point.
//
// Only files of this folder include qcustomplot.h; Plot() is for the kit's own chart
// files (review and report charts add theirs here).

#include <QImage>
#include <QString>
#include <QWidget>

class QCustomPlot;
class QCPTextElement;

namespace velmora {

class TChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TChartWidget(QWidget* parent = nullptr);
  ~TChartWidget() override;

  // Title above the plot; "\n" or "\r\n" start a new line.
  void SetTitle(const QString& title);
  QString Title() const;
  void SetAxisTitles(const QString& left, const QString& bottom);

  // Vertical value range; the smaller of the two becomes the minimum.
  void SetValueRange(double a, double b);
  double ValueMin() const;
  double ValueMax() const;

  // One repaint at the next turn of the event loop, however often it is asked for.
  void RequestReplot();
  // Repaints at once (tests, pictures).
  void ReplotNow();

  // The chart drawn at `size` pixels, independent of its size on screen.
  QImage RenderToImage(const QSize& size);
  // The same laid out at `size` and drawn with `pixelRatio` times the pixels, the picture
  // carrying that ratio (report pictures that print sharp).
  QImage RenderToImage(const QSize& size, double pixelRatio);
  // The chart as a picture on the clipboard, at its size on screen.
  void CopyToClipboard();

  QCustomPlot* Plot() const { return plot_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool stale_ = false;
  QCustomPlot* plot_ = nullptr;
  QCPTextElement* title_ = nullptr;
};

}  // namespace velmora
