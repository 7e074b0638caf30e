#pragma once

// The spectrum tab: the band-coloured power spectrum and the two band pies.

#include <QWidget>

namespace velmora {

class ReviewDocument;
class TSpectrumChart;
class TPieChart;

class TSpectrumTab : public QWidget {
  Q_OBJECT

 public:
  explicit TSpectrumTab(const ReviewDocument& document, QWidget* parent = nullptr);
  void Refresh();

  TSpectrumChart* Chart4 = nullptr;
  TPieChart* Chart2 = nullptr;
  TPieChart* Chart6 = nullptr;

 private:
  const ReviewDocument& FDocument;
};

}  // namespace velmora
