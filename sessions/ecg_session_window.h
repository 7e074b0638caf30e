#pragma once

// The base of the session windows on the ECG recorder (training, monitoring, game):
// the device (`TEcgBeatSource`), the ECG chart `Chart1` with its page sweep and
// automatic amplitude scale, the scale edits and the detector controls of the
// settings panel.
//
// Extension points for the windows built on it:
//   ProcessSample(sample)   one sample of the read loop (s); false ends the loop
//   ScaleAuto()             whether page turns rescale the amplitude (default cbScaleAuto)
//   ScaleChanged()          the scale edits changed (default: Chart1's axes)
//   PageTurned()            after a page turn (the training follows with its small chart)
//   SweepPoint(t, value)    call per sample: the point on Chart1, tracking, page turn
//   BeatMarker(t, value)    call per beat: the R-wave marker on Chart1

#include <memory>
#include <vector>

#include <functional>

#include "sessions/core/beat_source.h"
#include "sessions/core/silence_watch.h"
#include "sessions/ecg_sweep.h"
#include "sessions/session_window.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace velmora {

class TTimeChart;

class TEcgSessionWindow : public TSessionWindow {
  Q_OBJECT

 public:
  explicit TEcgSessionWindow(const TSessionConfig& config, QWidget* parent = nullptr);
  ~TEcgSessionWindow() override;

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
  bool IsScaleSetup = false;
  bool IsAlgorithmSetup = false;
  TEcgSweep Sweep;

  // The device of the running Execute (null outside it).
  TDevice* Device() const { return Ecg ? &Ecg->Device : nullptr; }

 protected:
  virtual bool ProcessSample(const TSourceItem& sample) = 0;
  virtual bool ScaleAuto() const;
  virtual void ScaleChanged();
  virtual void PageTurned() {}

  void ReadTick() override;
  void CloseSession() override;
  unsigned SettingsKeys() const override;
  void SettingsToEdits(const TSessionSettings& settings) override;
  void EditsToSettings(TSessionSettings& settings) const override;
  void ApplySettings() override;

  // Execute's device steps: create the device, LoadSettings, the invert box, open (the
  // warning on failure). ResetExtremes after a successful open.
  bool CreateAndOpenDevice();
  // The same steps for a source that a run owns and opens (`open`).
  bool OpenSource(TEcgBeatSource& source, const std::function<bool()>& open);
  void DestroyDevice();

  void SweepPoint(double t, float value);
  void BeatMarker(double t, float value);
  // The ECG chart's title: its first line and the RR line.
  void SetEcgTitle(float rr);
  QString EcgTitle;  // first line, set by the window
  // Shows what went wrong with the record files, once per new problem.
  void ShowRecorderProblem(const class TSessionRecorder& recorder);

 private:
  void AlgorithmChanged();
  void TurnPage();
  std::unique_ptr<TEcgBeatSource> Source;  // owned here by the windows not yet on a run
  TEcgBeatSource* Ecg = nullptr;           // the source of the running Execute
  std::vector<TSourceItem> Batch;
  int ShownProblems = 0;
  TSilenceWatch Silence;
};

}  // namespace velmora
