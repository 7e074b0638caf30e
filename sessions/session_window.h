#pragma once

// The base of the three session windows (monitoring, training, game): the read timer
// (`Timer1`) that ticks the run, the bottom bar (start button, settings button, gauge,
// clock), the settings panel (`pSetup`) with the beat sound box and the save button, a
// notice line for what went wrong, the beat sound, the participant's settings, and the
// device panel chosen by the source's capabilities. The session itself is a TSessionRun the
// window creates with its mode and observes: after each tick it draws the new trace items.
//
// Extension points (protected):
//   SkipTick()          true to skip a tick (the training while its message shows)
//   DrawItem(item)      one trace item (default: the device panel draws it)
//   AfterDraw()         after a tick's items: clock, replots
//   StartClicked()      the start button
//   CloseSession()      FormClose: the run finishes (files and source closed)
//   the Extra* settings hooks for the window's own edits beside the panel's

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "sessions/beat_sound.h"
#include "sessions/core/session_run.h"
#include "sessions/device_panel.h"
#include "sessions/session_config.h"
#include "sessions/session_settings.h"

class QCheckBox;
class QMessageBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QGroupBox;
class QSpinBox;

namespace velmora {

class TDBCustomObject;
class TBeatsPanel;
class TEcgSweepPanel;

// What a session starts with: the examination folder and the operator's parameters.
struct TSessionRequest {
  QString ID;            // examination folder, ends with "/"
  QString Time;          // "mm:ss"; not used with beats only
  QString BaseTime;      // training: the base session's length
  float Level = 0;       // training: difficulty coefficient
  QString NickName;      // game: the player's name
  int FirstSession = 1;  // training: the session a course stopped early goes on with
};

// The text telling what to check when the device does not open.
QString DeviceNotFoundText();
// The boxes the windows show: the device's warning (one Close button) and the question before
// a recording stops (Stop / Keep recording, keeping the default).
std::unique_ptr<QMessageBox> DeviceWarningBox(QWidget* parent, const QString& text);
std::unique_ptr<QMessageBox> StopQuestionBox(QWidget* parent, const QString& question);

class TSessionWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TSessionWindow(const TSessionConfig& config, QWidget* parent = nullptr);
  ~TSessionWindow() override;

  // The settings (the main window passes them again when the emulation switch changed).
  void SetConfig(const TSessionConfig& config);
  const TSessionConfig& Config() const { return Cfg; }
  // The participant whose "Training.*" values the window loads and saves, and his name
  // for the record file headers. Null: defaults, nothing saved.
  void SetParticipant(TDBCustomObject* participant, const QString& ownerName);

  // Runs the window's session modally.
  virtual TSessionEnd RunSession(const TSessionRequest& request) = 0;

  // One read tick, as Timer1 runs it (tests call it directly on their own clock).
  void Tick();
  // The run of the current session (null before the first; kept after Finish).
  TSessionRun* Run() const { return Run_.get(); }
  // What the last run wrote (after Finish).
  const TRunResult& LastResult() const { return Result; }
  // The capabilities of the configured source, and its device panel (one of the two kinds;
  // the other accessor gives null).
  const TSourceCapabilities& Capabilities() const { return Caps; }
  TDevicePanel* Panel() const { return Panel_.get(); }
  TEcgSweepPanel* Sweep() const;
  TBeatsPanel* Beats() const;
  // The warning shown when the device does not open (tests replace the message box).
  std::function<void(const QString&)> ShowDeviceWarning;
  // The question before a running recording is stopped; true: stop (tests replace it).
  std::function<bool(const QString& question)> ConfirmStop;
  // Notices on show, joined by line breaks (empty: the notice line is hidden).
  QString NoticeText() const;

  QTimer* Timer1 = nullptr;
  QPushButton* sbStart = nullptr;
  QToolButton* bSetup = nullptr;
  QProgressBar* gTime = nullptr;
  QLabel* lTime1 = nullptr;
  QLabel* lTime2 = nullptr;
  QWidget* pSetup = nullptr;
  QCheckBox* cbPlayBeep = nullptr;
  QPushButton* sSpeedButton1 = nullptr;
  // Beats-only sessions: the recorded beats of the page and the heart rate.
  QLabel* lBeats = nullptr;
  QLabel* lHeartRate = nullptr;
  bool IsRecorded = false;

 protected:
  // True to skip a tick (the training while its message shows).
  virtual bool SkipTick() { return false; }
  virtual void DrawItem(const TSampleOutcome& item) { Panel_->Draw(item); }
  virtual void AfterDraw() { Panel_->Replot(); }
  virtual void StartClicked() = 0;
  virtual void CloseSession();
  // The window's own settings beside the panel's (groups of TSettingsKeys, edits <-> values).
  virtual unsigned ExtraSettingsKeys() const { return 0; }
  virtual void ExtraSettingsToEdits(const TSessionSettings&) {}
  virtual void ExtraEditsToSettings(TSessionSettings&) const {}

  // A new run of `mode` on a source of the configured device: the window observes it, the
  // panel gets the source, the settings are loaded, the source opens (the warning and false
  // when it does not).
  bool BeginRun(std::unique_ptr<TSessionMode> mode);
  // The run finished; its result kept (LastResult).
  const TRunResult& FinishRun();
  // The panel's chart texts from the language table: `<prefix>.tt`, `.lt`, `.bt`.
  void SetChartTexts(const char16_t* prefix, const QString& title, const QString& left,
                     const QString& bottom);
  // LoadSettings: the participant's values into the edits (no change events), then
  // applied once. SaveSettings: the edits back into the record.
  void LoadSettings();
  void SaveSettings();
  virtual void ApplySettings() { Panel_->Apply(); }

  // RunModal: maximised, timer on, modal until closed.
  void RunModal();
  // Closes the window at the end of the current tick (or now, outside a tick).
  void RequestClose();

  // The start button: idle ("Начать запись", record picture), a countdown number, or
  // recording ("Прервать", stop picture).
  void ShowStartIdle();
  void ShowStartCountdown(int count);
  void ShowStartRecording(const QString& text);
  // Gauge and clock: length in s; position t (s) while recording.
  void ResetClock(int lengthSeconds);
  void UpdateClock(double t);

  // Beat handling common to all windows: the sound when the box is checked.
  void BeatSound();

  // A notice line for something the operator should know (file not written, pictures
  // missing). Each key keeps one line; an empty text removes it.
  void SetNotice(const QString& key, const QString& text);
  // The notice naming the beat sound file when it is missing; cleared when it is there.
  void ShowSoundNotice();
  // A run's problem on its notice line (silent device, record files, the game's channel).
  virtual void ShowRunProblem(TSessionRun::TProblem kind, const QString& text);
  // Hides the gauge and the clock (windows without a session length).
  void HideClock();
  // A session of `total` beats: the gauge over the beats, the elapsed time, the beat count
  // and the live heart rate in place of the length. ShowBeatProgress updates them (rr: the
  // latest interval, ms; 0: none yet).
  void UseBeatProgress(int total);
  void ShowBeatProgress(int beats, double elapsed, float rr);

  QWidget* Content() const { return ContentArea; }
  QVBoxLayout* SetupPanel() const { return SetupLayout; }
  QLabel* Header() const { return HeaderLabel; }

  TSessionConfig Cfg;
  TDBCustomObject* Participant = nullptr;
  QString OwnerName;
  TBeatSound Sound;

  void closeEvent(QCloseEvent* event) override;

  std::unique_ptr<TSessionRun> Run_;
  TRunResult Result;

 private:
  void BuildFrame();
  void Observe(TSessionRun& run);
  void Draw();
  TSourceCapabilities Caps;
  std::unique_ptr<TDevicePanel> Panel_;
  long long Drawn = 0;  // items of the run's trace drawn
  QWidget* ContentArea = nullptr;
  QVBoxLayout* SetupLayout = nullptr;
  QLabel* HeaderLabel = nullptr;
  QLabel* NoticeLabel = nullptr;
  std::vector<std::pair<QString, QString>> Notices;
  bool InTick = false;
  bool CloseRequested = false;
};

}  // namespace velmora
