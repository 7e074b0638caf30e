#pragma once

// The device panel of a source with ECG: the sweeping ECG chart `Chart1` (the line
// `Series1`, the R-wave markers `Series2`) with its page turn and automatic amplitude, and in
// the settings panel the scale group (`gbScale`), the detector group (`gbAlgorithm`) and the
// invert box (`cbInvert`), which reach the running source at once.

#include "sessions/device_panel.h"
#include "sessions/ecg_sweep.h"

class QCheckBox;

namespace velmora {

class TTimeChart;

class TEcgSweepPanel : public TDevicePanel {
  Q_OBJECT

 public:
  TEcgSweepPanel(QWidget* content, QVBoxLayout* setup);

  TChartWidget* Chart() const override;
  void SetTexts(const QString& title, const QString& left, const QString& bottom) override;
  unsigned SettingsKeys() const override { return kEcgScaleKeys | kAlgorithmKeys; }
  void SettingsToEdits(const TSessionSettings& settings) override;
  void EditsToSettings(TSessionSettings& settings) const override;
  void Apply() override;
  void Attach(TBeatSource* source) override;
  void Restart() override;
  void Draw(const TSampleOutcome& item) override;
  void ShowRR(float rr) override;

  // The amplitude always follows the signal, its edits hidden (the training).
  void SetAlwaysAuto();

  TTimeChart* Chart1 = nullptr;
  int Series1 = 0;  // ECG line
  int Series2 = 0;  // R-wave markers
  QGroupBox* gbScale = nullptr;
  QCheckBox* cbScaleAuto = nullptr;
  QSpinBox* edtScaleMin = nullptr;
  QSpinBox* edtScaleMax = nullptr;
  QSpinBox* edtScaleInterval = nullptr;
  QGroupBox* gbAlgorithm = nullptr;
  QCheckBox* cbAlgorithmManual = nullptr;
  QSpinBox* edtAlgorithmThreshold = nullptr;
  QSpinBox* edtAlgorithmSkipTime = nullptr;
  QCheckBox* cbInvert = nullptr;

  double Sinterval = 5.0 / 86400;  // ECG window width, days
  TEcgSweep Sweep;

 private:
  void ScaleEdited();
  void SetAmplitude(double amplitude);
  void AlgorithmChanged();
  void TurnPage();

  QString Title;  // the chart title's first line
  TBeatSource* Source = nullptr;
  bool AlwaysAuto = false;
  bool IsScaleSetup = false;
  bool IsAlgorithmSetup = false;
};

}  // namespace velmora
