#pragma once

// `TfmTrainingMonMini`: monitoring with the pulse sensor. Unlike `TfmTrainingMon` it has no
// length: a recording is one page of the rhythmogram, 301 beats, and the window closes by
// itself after the last of them. The session is a TSessionRun; the window draws its beats.

#include <memory>

#include "sessions/core/session_run.h"
#include "sessions/mini_session_window.h"

namespace velmora {

class TfmTrainingMonMini : public TMiniSessionWindow {
  Q_OBJECT

 public:
  explicit TfmTrainingMonMini(const TSessionConfig& config, QWidget* parent = nullptr);
  ~TfmTrainingMonMini() override;

  // TimeLimit is not used. True when the operator started a recording and its record
  // file was created.
  bool Execute(const QString& ID, const QString& TimeLimit);
  bool Begin(const QString& ID, const QString& TimeLimit);
  bool Finish();

  // The run of the current Execute (null outside it).
  TSessionRun* Run() const { return Run_.get(); }
  // What the last run wrote (kept after Finish).
  const TRunResult& LastResult() const { return Result; }

 protected:
  bool ProcessBeat(const TSourceItem&) override { return true; }
  void ReadTick() override;
  void StartClicked() override;
  void CloseSession() override;

 private:
  void Draw();

  std::unique_ptr<TSessionRun> Run_;
  long long Drawn = 0;  // items of the run's trace drawn
  TRunResult Result;
};

}  // namespace velmora
