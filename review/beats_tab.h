#pragma once

// The first tab of the review: amplitude range, the inversion, recalculation and save
// buttons, the ECG chart with its beat markers, scroll bar and zoom, the rhythmogram and
// the scatter plot. It shows the document and follows its signals; the frame handles the
// four buttons.

#include <QWidget>

#include "review/ecg_viewport.h"

class QLabel;
class QScrollBar;
class QSpinBox;
class QToolButton;
class QPushButton;

namespace velmora {

class ReviewDocument;
class TEcgBeatEditor;
class TEcgReviewChart;
class TRhythmogramChart;
class TScatterChart;

class TBeatsTab : public QWidget {
  Q_OBJECT

 public:
  explicit TBeatsTab(ReviewDocument& document, QWidget* parent = nullptr);

  // A new recording was loaded: samples to the chart, window at the start.
  void ShowRecording();
  // The charts from the document's current beats and result.
  void Refresh();
  // Places the ECG window at scroll position p.
  void SetScrollPosition(int position);
  void ZoomIn();
  void ZoomOut();
  // Redraws the ECG line after the values changed (inversion).
  void RefreshSamples();
  void SetupAxis(double maximum, double minimum);

  const TEcgViewport& Viewport() const { return FViewport; }
  TEcgBeatEditor& Editor() const { return *FEditor; }

  QSpinBox* seMin = nullptr;
  QSpinBox* seMax = nullptr;
  QPushButton* sbInvertECG = nullptr;
  QPushButton* btnRecalcRR = nullptr;
  QPushButton* btnCorrectArtefacts = nullptr;
  QPushButton* sbSave = nullptr;
  TEcgReviewChart* Chart1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QToolButton* sbZoomIn = nullptr;
  QToolButton* sbZoomOut = nullptr;
  QToolButton* sbCopyECG = nullptr;
  QLabel* PanelTime = nullptr;
  TRhythmogramChart* Chart3 = nullptr;
  TScatterChart* Chart5 = nullptr;

 private:
  void ApplyWindow();
  void AmplitudeChanged();

  ReviewDocument& FDocument;
  TEcgViewport FViewport;
  TEcgBeatEditor* FEditor = nullptr;
  bool FIsSetup = false;
};

}  // namespace velmora
