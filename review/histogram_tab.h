#pragma once

// The histogram tab: interval histogram over its colour bands, and the table of the mean
// interval, heart rate, variation range, mode amplitude and stress index.

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace velmora {

class ReviewDocument;
class THistogramChart;
class TMyHintWindow;

class THistogramTab : public QWidget {
  Q_OBJECT

 public:
  THistogramTab(const ReviewDocument& document, TMyHintWindow& hint, QWidget* parent = nullptr);
  void Refresh();
  // The whole table as tab-separated text (also put on the clipboard by the button).
  QString TableText() const;

  THistogramChart* Chart7 = nullptr;
  QTableWidget* rvStat2 = nullptr;
  QPushButton* btnCopyTable = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const ReviewDocument& FDocument;
  TMyHintWindow& FHint;
  int FHintRow = -1;
};

}  // namespace velmora
