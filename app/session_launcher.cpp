/*
 * Asks for the kind and parameters of a session and then runs it in a window made for that one
 * run. The answers travel in TSessionParameters, which the caller passes from AskParameters on to
 * Run. The dialogs are made once and reused, while the configuration is fetched anew for each run.
 */
#include "app/session_launcher.h"

#include <QMessageBox>

#include "sessions/game_window.h"
#include "sessions/ses_duration_dialog.h"
#include "sessions/ses_duration_mon_dialog.h"
#include "sessions/training_mon_window.h"
#include "sessions/training_type_dialog.h"
#include "sessions/training_window.h"
#include "storage/lang.h"
#include "storage/settings.h"

namespace velmora {

// The three dialogs receive the owner window, and the launcher itself never deletes them.
TSessionLauncher::TSessionLauncher(QWidget* owner) : owner_(owner) {
  // The start-up order; the monitoring duration dialog takes "DefSesTime" now.
  duration_ = new TfmSesDuration(owner);
  type_ = new TfmTrainingType(owner);
  durationMon_ = new TfmSesDurationMon(Settings().DefSesTime, owner);
}

TSessionLauncher::~TSessionLauncher() = default;

int TSessionLauncher::AskSessionType() {
  return type_->Execute();
}

// Where nothing is asked, the result is true and the parameters keep the values the caller gave
// them.
bool TSessionLauncher::AskParameters(int kind, TSessionParameters& parameters) {
  if (Settings().DeviceType != TDeviceModel::EcgRecorder) {
    return true;  // beats only: a session is a page, nothing to ask
  }
  switch (kind) {
    case skMonitoring:
      return durationMon_->Execute(parameters.Time);
    case skTraining:
      return duration_->Execute(parameters.Time, parameters.BaseTime, parameters.Level);
    // An unknown kind passes here as well; Run turns it away when MakeWindow returns null.
    default:
      return true;
  }
}

std::unique_ptr<TSessionWindow> TSessionLauncher::MakeWindow(int kind, const TSessionConfig& config,
                                                             QWidget* owner) {
  switch (kind) {
    case skMonitoring:
      return std::make_unique<TfmTrainingMon>(config, owner);
    case skTraining:
      return std::make_unique<TfmTraining>(config, nullptr, owner);
    case skGame:
      return std::make_unique<TfmTrainingGame>(config, owner);
    default:
      return nullptr;
  }
}

// After 3 recorded sessions the question names session 3 and offers session 4.
bool TSessionLauncher::AskContinue(int recordedSessions) {
  const QString text =
      LangText(u"tf.course.continue_question",
               QStringLiteral("Курс тренинга был остановлен после сессии %1 из 6.\nПродолжить "
                              "его с сессии %2? («Нет» — начать курс заново.)"))
          .arg(recordedSessions)
          .arg(recordedSessions + 1);
  QMessageBox box(QMessageBox::Question, owner_->windowTitle(), text,
                  QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

TSessionEnd TSessionLauncher::Run(int kind, const QString& seanceID, TDBCustomObject* participant,
                                  const QString& nickName, const TSessionParameters& parameters) {
  // The window is owned here, so it lasts until RunSession has returned its result and is then
  // destroyed.
  const std::unique_ptr<TSessionWindow> window = MakeWindow(kind, Config(), owner_);
  if (!window) {
    return TSessionEnd::NotRecorded;
  }
  // The participant must be set before RunSession, which blocks this function until it returns the
  // session's end.
  window->SetParticipant(participant, nickName);
  return window->RunSession({seanceID, parameters.Time, parameters.BaseTime, parameters.Level,
                             nickName, parameters.FirstSession});
}

}  // namespace velmora
