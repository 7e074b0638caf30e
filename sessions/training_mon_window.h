#pragma once

// `TfmTrainingMon`: one monitoring recording of a chosen length with the ECG recorder.
// The operator watches the ECG on raw device time, starts the recording, and the
// window closes by itself once the length has passed. The session is a TSessionRun; the
// window only draws its trace and forwards the start button.

#include <memory>

#include "sessions/core/session_run.h"
#include "sessions/ecg_session_window.h"

namespace velmora {

class TfmTrainingMon : public TEcgSessionWindow {
  Q_OBJECT

 public:
  explicit TfmTrainingMon(const TSessionConfig& config, QWidget* parent = nullptr);
  ~TfmTrainingMon() override;

  // Runs the recording modally; true when the operator started it and its record
  // files were created (a recording that wrote nothing does not count).
  bool Execute(const QString& ID, const QString& TimeLimit);
  // Execute in two halves, for tests that drive the ticks themselves.
  bool Begin(const QString& ID, const QString& TimeLimit);
  bool Finish();

  // The run of the current Execute (null outside it).
  TSessionRun* Run() const { return Run_.get(); }
  // What the last run wrote (kept after Finish).
  const TRunResult& LastResult() const { return Result; }

 protected:
  bool ProcessSample(const TSourceItem&) override { return true; }
  void ReadTick() override;
  void AfterTick() override;
  void StartClicked() override;
  void CloseSession() override;

 private:
  void Draw();

  std::unique_ptr<TSessionRun> Run_;
  long long Drawn = 0;  // items of the run's trace drawn
  TRunResult Result;
};

}  // namespace velmora
