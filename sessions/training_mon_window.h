#pragma once

// `TfmTrainingMon`: one monitoring recording of a chosen length with the ECG recorder.
// The operator watches the ECG on raw device time, starts the recording, and the
// window closes by itself once the length has passed. Decisions live in
// TMonitoringEngine.

#include "sessions/ecg_session_window.h"
#include "sessions/monitoring_engine.h"

namespace velmora {

class TfmTrainingMon : public TEcgSessionWindow {
  Q_OBJECT

 public:
  explicit TfmTrainingMon(const TSessionConfig& config, QWidget* parent = nullptr);

  // Runs the recording modally; true when the operator started it and its record
  // files were created (a recording that wrote nothing does not count).
  bool Execute(const QString& ID, const QString& TimeLimit);
  // Execute in two halves, for tests that drive the ticks themselves.
  bool Begin(const QString& ID, const QString& TimeLimit);
  bool Finish();

  TMonitoringEngine Engine;

 protected:
  bool ProcessSample(const TEcgSample& sample) override;
  void AfterTick() override;
  void StartClicked() override;
  void CloseSession() override;
};

}  // namespace velmora
