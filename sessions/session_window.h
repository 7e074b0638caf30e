#pragma once

// The base of every session window: what the six windows share. It owns the 100 ms
// read timer (`Timer1`), the bottom bar (start button, settings button, gauge, clock),
// the settings panel (`pSetup`) with the beat sound box and the save button, a notice
// line for what went wrong, the beat sound and the participant's settings. A window
// states only its differences through the hooks below.
//
// Extension points (protected):
//   ReadTick()          drain the source and process the batch (the ECG and pulse
//                       bases do it; modes override their Process* hooks)
//   SkipTick()          true to skip a tick (the training while its message shows)
//   AfterTick()         after the read loop: feedback, clock, replots
//   StartClicked()      the start button
//   CloseSession()      FormClose: stop, close the device and the record files
//   SetupPanel()        the panel's layout, to add groups
//   Content()           the area above the bottom bar
//
// One tick: SkipTick? -> ReadTick -> AfterTick -> close when RequestClose() was called.

#include <QDialog>
#include <QString>
#include <functional>

#include "sessions/beat_sound.h"
#include "sessions/core/session_run.h"
#include "sessions/session_config.h"
#include "sessions/session_settings.h"

class QCheckBox;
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

  // One read tick, as Timer1 runs it (tests call it directly on their own clock).
  void Tick();
  // The warning shown when the device does not open (tests replace the message box).
  std::function<void(const QString&)> ShowDeviceWarning;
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
  bool IsRecorded = false;

 protected:
  virtual bool SkipTick() { return false; }
  virtual void ReadTick() = 0;
  virtual void AfterTick() {}
  virtual void StartClicked() = 0;
  virtual void CloseSession() {}
  // The settings a window loads and saves (groups of TSettingsKeys).
  virtual unsigned SettingsKeys() const = 0;
  // Edits <-> settings values.
  virtual void SettingsToEdits(const TSessionSettings& settings) = 0;
  virtual void EditsToSettings(TSessionSettings& settings) const = 0;

  // LoadSettings: the participant's values into the edits (no change events), then
  // applied once. SaveSettings: the edits back into the record.
  void LoadSettings();
  void SaveSettings();
  virtual void ApplySettings() {}

  // Execute's shared steps: hide the settings panel; open the device; on failure the
  // warning and false. RunModal: maximised, timer on, modal until closed.
  bool OpenOrWarn(const std::function<bool()>& open);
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
  // The silent-device notice as a watch's change says (windows that read the device).
  void ShowSilence(TSilenceWatch::TChange change);
  // A run's problem on its notice line (silent device, record files).
  void ShowRunProblem(TSessionRun::TProblem kind, const QString& text);
  // The window follows the run: its problems on the notice line, a beat sound per beat,
  // and the window closes when the run ends.
  void Observe(TSessionRun& run);

  QWidget* Content() const { return ContentArea; }
  QVBoxLayout* SetupPanel() const { return SetupLayout; }
  QLabel* Header() const { return HeaderLabel; }
  // A labelled spin box in a group of the settings panel.
  QSpinBox* AddSpin(QGroupBox* group, const char* name, const QString& label, int min, int max);

  TSessionConfig Cfg;
  TDBCustomObject* Participant = nullptr;
  QString OwnerName;
  TBeatSound Sound;

  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildFrame();
  QWidget* ContentArea = nullptr;
  QVBoxLayout* SetupLayout = nullptr;
  QLabel* HeaderLabel = nullptr;
  QLabel* NoticeLabel = nullptr;
  std::vector<std::pair<QString, QString>> Notices;
  bool InTick = false;
  bool CloseRequested = false;
};

}  // namespace velmora
