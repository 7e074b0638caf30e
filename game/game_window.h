#pragma once

// The game's window: it runs the frame clock, polls Velmora's channel, feeds the trial flow
// and paints the scene and the overlay. What happens when is the flow's business; how the
// heart moves the bike is the ride model's.

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "game/game_link.h"
#include "game/game_state.h"
#include "game/game_texts.h"
#include "game/trail_scene.h"
#include "game/trial_flow.h"

namespace velmora::game {

struct TGameOptions {
  double TrialSeconds = 120;
  QString Language;    // "English" or anything else (Russian)
  QString DataFolder;  // the results file goes here
  bool Demo = false;   // a built-in calm heart instead of Velmora (to try the game alone)
};

class TGameWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TGameWindow(TGameOptions options, QWidget* parent = nullptr);

  // The frame the overlay shows now (for tests and screenshots).
  TFrameState FrameState() const;
  const TTrialFlow& Flow() const { return Flow_; }
  bool ChannelsOpen() const { return Link.IsOpen(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Frame();
  void Receive(double now);
  void SendPending(double now);
  void DemoBeats(double now);
  double Now() const { return static_cast<double>(Clock.nsecsElapsed()) * 1e-9; }

  TGameOptions Options;
  TGameTexts Texts;
  TTrialFlow Flow_;
  TGameLink Link;
  TTrailScene Scene;
  QTimer FrameTimer;
  QElapsedTimer Clock;
  QDateTime Started;
  double LastFrame = 0;
  double LastBeat = -1e9;
  double ShownSpeed = 0;
  double NextDemoBeat = 0;
  double LastOpenTry = 0;
  bool Quitting = false;
  bool ResultsSaved = false;
};

}  // namespace velmora::game
