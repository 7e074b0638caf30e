#pragma once

// The base of the session windows on the pulse sensor (training, monitoring, game): the
// device (`TPulseBeatSource`), the rhythmogram `Chart1` of one bar per beat with its page
// (`RR_Num`, `ClearGraph`), and the RR scale group of the settings panel. There is no ECG,
// no detector and no inversion; sessions count beats.
//
// Extension points for the windows built on it:
//   ProcessBeat(beat)   one delivered beat with RR > 0; false ends the read loop
//   RRScaleChanged()    the RR scale edits changed (default: Chart1's value axis)
//   FillRhythm(rr)      call per beat: the next bar; true when the page is now full

#include <functional>
#include <memory>
#include <vector>

#include "sessions/core/beat_source.h"
#include "sessions/core/mini_rhythm_page.h"
#include "sessions/core/silence_watch.h"
#include "sessions/session_window.h"

class QGroupBox;
class QSpinBox;

namespace velmora {

class TBeatBarsChart;
class TSessionRecorder;

// Hides the gauge and the clock of the bottom bar: the windows without a session length
// (the pulse-sensor windows and the game windows) have none.
void HideSessionClock(TSessionWindow& window);

class TMiniSessionWindow : public TSessionWindow {
  Q_OBJECT

 public:
  explicit TMiniSessionWindow(const TSessionConfig& config, QWidget* parent = nullptr);
  ~TMiniSessionWindow() override;

  TBeatBarsChart* Chart1 = nullptr;  // the rhythmogram, series `SeriesRR`
  QGroupBox* gbRRScale = nullptr;
  QSpinBox* edtRRMin = nullptr;
  QSpinBox* edtRRMax = nullptr;
  bool IsScaleSetup = false;
  TMiniRhythmPage Page;

  int RR_Num() const { return Page.RR_Num; }
  // The device of the running Execute (null outside it).
  TDeviceMini* Device() const { return Pulse ? &Pulse->Device : nullptr; }

 protected:
  virtual bool ProcessBeat(const TSourceItem& beat) = 0;
  virtual void RRScaleChanged();

  void ReadTick() override;
  void CloseSession() override;
  unsigned SettingsKeys() const override;
  void SettingsToEdits(const TSessionSettings& settings) override;
  void EditsToSettings(TSessionSettings& settings) const override;
  void ApplySettings() override { RRScaleChanged(); }

  // Execute's device steps: create the pulse sensor, LoadSettings, open (the warning on
  // failure).
  bool CreateAndOpenDevice();
  // The same steps for a source that a run owns and opens (`open`).
  bool OpenSource(TPulseBeatSource& source, const std::function<bool()>& open);
  void DestroyDevice();
  // The rhythmogram's page axis 0 .. beats, emptied.
  void SetPage(double beats);
  void ClearGraph();
  bool FillRhythm(float rr);
  // Title and axis texts of the rhythmogram.
  void SetRhythmTexts(const QString& title, const QString& left, const QString& bottom);
  // Shows what went wrong with the record file, once per new problem.
  void ShowRecorderProblem(const TSessionRecorder& recorder);

 private:
  std::unique_ptr<TPulseBeatSource> Source;  // owned here by the windows not yet on a run
  TPulseBeatSource* Pulse = nullptr;         // the source of the running Execute
  TSilenceWatch Silence;
  std::vector<TSourceItem> Batch;
  int ShownProblems = 0;
};

}  // namespace velmora
