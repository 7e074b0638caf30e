#pragma once

// The session dialogs and windows the main window starts examinations with, each created
// once (in the start-up order) and reused for the whole run.

#include <QString>

#include <functional>

#include "sessions/session_config.h"

class QWidget;

namespace velmora {

class TDBCustomObject;
class TfmSesDuration;
class TfmSesDurationMon;
class TfmSesMessage;
class TfmTraining;
class TfmTrainingGame;
class TfmTrainingGameMini;
class TfmTrainingMini;
class TfmTrainingMonMini;
class TfmTrainingMon;
class TfmTrainingType;

enum TSessionKind : int { skMonitoring = 1, skTraining = 2, skGame = 3 };

struct TSessionParameters {
  QString Time;      // "mm:ss"; empty for the pulse sensor
  QString BaseTime;  // training: the base session's length
  float Level = 0;   // training: difficulty coefficient
};

class TSessionLauncher {
 public:
  explicit TSessionLauncher(QWidget* owner);
  ~TSessionLauncher();
  TSessionLauncher(const TSessionLauncher&) = delete;
  TSessionLauncher& operator=(const TSessionLauncher&) = delete;

  // The session type dialog: 1 monitoring, 2 training, 3 game, anything else cancelled.
  int AskSessionType();
  // The parameter dialogs of the ECG recorder (the pulse sensor and the game ask
  // nothing). False when cancelled.
  bool AskParameters(int kind, TSessionParameters& parameters);
  // Runs the session window of the configured device on the examination `seanceID` for
  // `participant` (the record set positioned on him); true when a recording was made.
  bool Run(int kind, const QString& seanceID, TDBCustomObject* participant, const QString& nickName,
           const TSessionParameters& parameters);

  // The settings each run starts from (the emulation switch may have changed); tests
  // put their own clock in.
  std::function<TSessionConfig()> Config = SessionConfigFromSettings;

  TfmTrainingType* TypeDialog() const { return type_; }
  TfmSesDuration* TrainingDialog() const { return duration_; }
  TfmSesDurationMon* MonitoringDialog() const { return durationMon_; }
  TfmTraining* TrainingWindow() const { return training_; }
  TfmTrainingMon* MonitoringWindow() const { return monitoring_; }
  TfmTrainingGame* GameWindow() const { return game_; }
  TfmTrainingMonMini* MonitoringMiniWindow() const { return monitoringMini_; }
  TfmTrainingGameMini* GameMiniWindow() const { return gameMini_; }
  TfmTrainingMini* TrainingMiniWindow() const { return trainingMini_; }

 private:
  TfmSesDuration* duration_ = nullptr;
  TfmSesMessage* message_ = nullptr;
  TfmTrainingType* type_ = nullptr;
  TfmTraining* training_ = nullptr;
  TfmTrainingMon* monitoring_ = nullptr;
  TfmSesDurationMon* durationMon_ = nullptr;
  TfmTrainingGame* game_ = nullptr;
  TfmTrainingMonMini* monitoringMini_ = nullptr;
  TfmTrainingGameMini* gameMini_ = nullptr;
  TfmTrainingMini* trainingMini_ = nullptr;
};

}  // namespace velmora
