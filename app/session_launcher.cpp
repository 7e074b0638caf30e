#include "app/session_launcher.h"

#include "sessions/game_mini_window.h"
#include "sessions/game_window.h"
#include "sessions/ses_duration_dialog.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/ses_message_dialog.h"
#include "sessions/training_mini_window.h"
#include "sessions/training_mon_mini_window.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_type_dialog.h"
#include "sessions/training_window.h"
#include "storage/settings.h"

namespace velmora {

TSessionLauncher::TSessionLauncher(QWidget* owner) {
  // The start-up order; all see the settings the main window has read (the monitoring
  // duration dialog takes "DefSesTime" now).
  const TSessionConfig config = SessionConfigFromSettings();
  duration_ = new TfmSesDuration(owner);
  message_ = new TfmSesMessage(owner);
  type_ = new TfmTrainingType(owner);
  training_ = new TfmTraining(config, message_, owner);
  monitoring_ = new TfmTrainingMon(config, owner);
  durationMon_ = new TfmSesDurationMon(Settings().DefSesTime, owner);
  game_ = new TfmTrainingGame(config, owner);
  monitoringMini_ = new TfmTrainingMonMini(config, owner);
  gameMini_ = new TfmTrainingGameMini(config, owner);
  trainingMini_ = new TfmTrainingMini(config, message_, owner);
}

TSessionLauncher::~TSessionLauncher() = default;

int TSessionLauncher::AskSessionType() {
  return type_->Execute();
}

bool TSessionLauncher::AskParameters(int kind, TSessionParameters& parameters) {
  if (Settings().DeviceType != TDeviceModel::EcgRecorder) {
    return true;  // the pulse sensor asks nothing
  }
  switch (kind) {
    case skMonitoring:
      return durationMon_->Execute(parameters.Time);
    case skTraining:
      return duration_->Execute(parameters.Time, parameters.BaseTime, parameters.Level);
    default:
      return true;
  }
}

bool TSessionLauncher::Run(int kind, const QString& seanceID, TDBCustomObject* participant,
                           const QString& nickName, const TSessionParameters& parameters) {
  const TSessionConfig config = Config();
  if (config.DeviceType == TDeviceModel::PulseSensor) {
    switch (kind) {
      case skMonitoring:
        monitoringMini_->SetConfig(config);
        monitoringMini_->SetParticipant(participant, nickName);
        return monitoringMini_->Execute(seanceID, QString());
      case skTraining:
        trainingMini_->SetConfig(config);
        trainingMini_->SetParticipant(participant, nickName);
        return trainingMini_->Execute(seanceID, QString(), QString(), 0);
      case skGame:
        gameMini_->SetConfig(config);
        gameMini_->SetParticipant(participant, nickName);
        return gameMini_->Execute(seanceID, nickName);
      default:
        return false;
    }
  }
  switch (kind) {
    case skMonitoring:
      monitoring_->SetConfig(config);
      monitoring_->SetParticipant(participant, nickName);
      return monitoring_->Execute(seanceID, parameters.Time);
    case skTraining:
      training_->SetConfig(config);
      training_->SetParticipant(participant, nickName);
      return training_->Execute(seanceID, parameters.Time, parameters.BaseTime, parameters.Level);
    case skGame:
      game_->SetConfig(config);
      game_->SetParticipant(participant, nickName);
      return game_->Execute(seanceID, nickName);
    default:
      return false;
  }
}

}  // namespace velmora
