#pragma once

// The "Standard indices" tab: the Welch spectrum (with the Lomb-Scargle line on request),
// the Poincaré plot with its SD1/SD2 ellipse, the DFA plot and the table of indices, for
// the kept beats of the recording under review. The indices are computed on a worker
// thread when the tab is shown after a change; what the tab shows is TStandardView's.

#include <QWidget>

#include "review/standard_calculator.h"

class QCheckBox;
class QLabel;
class QTableWidget;
class QToolButton;

namespace velmora {

class ReviewDocument;
class TFitLinesChart;
class TPoincareChart;
class TSpectrumOverlayChart;

class TStandardTab : public QWidget {
  Q_OBJECT

 public:
  explicit TStandardTab(const ReviewDocument& document, QWidget* parent = nullptr);
  // The recording or its beats changed: recomputed now when the tab is shown, else when
  // it is shown next.
  void Refresh();
  // A calculation is running or waiting.
  bool Busy() const { return FCalculator.Busy(); }
  const TStandardView& View() const { return FCalculator.View(); }
  QString TableText() const;

  TSpectrumOverlayChart* chStdSpectrum = nullptr;
  QCheckBox* cbLombScargle = nullptr;
  TPoincareChart* chPoincare = nullptr;
  TFitLinesChart* chDfa = nullptr;
  QTableWidget* tblStandard = nullptr;
  QToolButton* btnCopyStandard = nullptr;
  QLabel* lblStdBusy = nullptr;
  QLabel* lblCorrected = nullptr;  // the share of beats an applied correction changed

 signals:
  void shown();  // the charts and the table show the latest result

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Start();
  void Show();

  const ReviewDocument& FDocument;
  TStandardCalculator FCalculator;
  bool FStale = true;
};

}  // namespace velmora
