#pragma once

// The device panel of a source that gives beats only: the rhythmogram `Chart1`, one bar per
// beat on a page (`RR_Num`, `ClearGraph`), and the RR scale group (`gbRRScale`) of the
// settings panel. A full page starts over, except on the beat that ended a recording.

#include "sessions/core/mini_rhythm_page.h"
#include "sessions/device_panel.h"

namespace velmora {

class TBeatBarsChart;

class TBeatsPanel : public TDevicePanel {
  Q_OBJECT

 public:
  TBeatsPanel(QWidget* content, QVBoxLayout* setup);

  TChartWidget* Chart() const override;
  void SetTexts(const QString& title, const QString& left, const QString& bottom) override;
  unsigned SettingsKeys() const override { return kRRScaleKeys; }
  void SettingsToEdits(const TSessionSettings& settings) override;
  void EditsToSettings(TSessionSettings& settings) const override;
  void Apply() override;
  void Attach(TBeatSource*) override {}
  void Restart() override { ClearGraph(); }
  void RecordingStarted() override { ClearGraph(); }
  void Draw(const TSampleOutcome& item) override;

  // The RR axis (the training sets it from the threshold).
  void SetRRRange(double min, double max);
  int RR_Num() const { return Page.RR_Num; }
  void ClearGraph();

  TBeatBarsChart* Chart1 = nullptr;
  QGroupBox* gbRRScale = nullptr;
  QSpinBox* edtRRMin = nullptr;
  QSpinBox* edtRRMax = nullptr;
  TMiniRhythmPage Page;

 private:
  void ScaleEdited();
  bool IsScaleSetup = false;
};

}  // namespace velmora
