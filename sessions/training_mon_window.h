#pragma once

// `TfmTrainingMon`: one monitoring recording. The operator watches the device's chart on raw
// device time, starts the recording, and the window closes by itself at the run's end: the
// chosen length with ECG; one rhythmogram page (301 beats, or a length when given) with
// beats only. Its object name says which (`fmTrainingMon`, `fmTrainingMonMini`). The session
// is a TSessionRun; the window draws its trace and forwards the start button.

#include "sessions/session_window.h"

namespace velmora {

class TfmTrainingMon : public TSessionWindow {
  Q_OBJECT

 public:
  explicit TfmTrainingMon(const TSessionConfig& config, QWidget* parent = nullptr);
  ~TfmTrainingMon() override;

  // Runs the recording modally; true when the operator started it and its record files
  // were created (a recording that wrote nothing does not count). TimeLimit "mm:ss" (not
  // used with beats only).
  bool Execute(const QString& ID, const QString& TimeLimit);
  // Execute in two halves, for tests that drive the ticks themselves.
  bool Begin(const QString& ID, const QString& TimeLimit);
  bool Finish();
  TSessionEnd RunSession(const TSessionRequest& r) override {
    return Execute(r.ID, r.Time) ? TSessionEnd::Complete : TSessionEnd::NotRecorded;
  }

 protected:
  void AfterDraw() override;
  void StartClicked() override;
};

}  // namespace velmora
