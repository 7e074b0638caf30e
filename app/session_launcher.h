#pragma once

// How the main window starts an examination's session: the type and parameter dialogs
// (created once, in the start-up order), then a run of the chosen mode in a new session
// window of that mode; the window takes its device panel from the configured source.

#include <QString>

#include <functional>
#include <memory>

#include "sessions/core/session_mode.h"
#include "sessions/session_config.h"

class QWidget;

namespace velmora {

class TDBCustomObject;
class TSessionWindow;
class TfmSesDuration;
class TfmSesDurationMon;
class TfmTrainingType;

enum TSessionKind : int { skMonitoring = 1, skTraining = 2, skGame = 3 };

struct TSessionParameters {
  QString Time;          // "mm:ss"; empty for a source of beats only
  QString BaseTime;      // training: the base session's length
  float Level = 0;       // training: difficulty coefficient
  int FirstSession = 1;  // training: the session a course stopped early goes on with
};

class TSessionLauncher {
 public:
  explicit TSessionLauncher(QWidget* owner);
  ~TSessionLauncher();
  TSessionLauncher(const TSessionLauncher&) = delete;
  TSessionLauncher& operator=(const TSessionLauncher&) = delete;

  // The session type dialog: 1 monitoring, 2 training, 3 game, anything else cancelled.
  int AskSessionType();
  // The parameter dialogs of a source with ECG (beats only and the game ask nothing). False
  // when cancelled.
  bool AskParameters(int kind, TSessionParameters& parameters);
  // Whether a course stopped after `recordedSessions` sessions goes on with the next (no:
  // it starts over).
  bool AskContinue(int recordedSessions);
  // Runs a session of `kind` on the examination `seanceID` for `participant` in a new window;
  // how it ended (a course stopped early is interrupted).
  TSessionEnd Run(int kind, const QString& seanceID, TDBCustomObject* participant,
                  const QString& nickName, const TSessionParameters& parameters);

  // The window of a session of `kind` (null for an unknown kind).
  static std::unique_ptr<TSessionWindow> MakeWindow(int kind, const TSessionConfig& config,
                                                    QWidget* owner);

  // The settings each run starts from (the emulation switch may have changed); tests
  // put their own clock in.
  std::function<TSessionConfig()> Config = SessionConfigFromSettings;

 private:
  QWidget* owner_ = nullptr;
  TfmSesDuration* duration_ = nullptr;
  TfmTrainingType* type_ = nullptr;
  TfmSesDurationMon* durationMon_ = nullptr;
};

}  // namespace velmora
