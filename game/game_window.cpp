/*
 * Runs the game from one 16 ms timer: each Frame takes in heartbeats, advances the trial flow,
 * sends at most one waiting message and then moves the scene. Painting is separate: paintEvent
 * takes a snapshot from FrameState and hands it to the scene and the overlay. Times are seconds on
 * one clock started in the constructor, so beats, phases and retries can be compared directly. In
 * demo mode a computed heart replaces the channel and outgoing messages are dropped.
 */
#include "game/game_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "exchange/game_message.h"
#include "game/hud_painter.h"
#include "game/results_file.h"
#include "platform/text_codec.h"

namespace velmora::game {

namespace {

// The picture runs at about 60 frames a second; the channel is polled with every frame.
constexpr int kFrameMs = 16;
// Between trials the rider rolls on gently.
constexpr double kCoastKmh = 8;

}  // namespace

// Options must stay declared before Texts and Flow_ in the class: members initialise in
// declaration order, and both read Options after the argument has been moved into it.
TGameWindow::TGameWindow(TGameOptions options, QWidget* parent)
    : QWidget(parent),
      Options(std::move(options)),
      Texts(Options.Language),
      Flow_(TimingForTrial(Options.TrialSeconds), TRideConfig{}) {
  setWindowTitle(Texts(TTextId::Title));
  Scene.SetMetreUnit(Texts(TTextId::Metres));
  setMinimumSize(640, 400);
  resize(1280, 800);
  setAttribute(Qt::WA_OpaquePaintEvent);
  Started = QDateTime::currentDateTime();
  Flow_.OnResults = [this](const std::vector<TTrialResult>& results) {
    ResultsSaved =
        WriteResults(Options.DataFolder, QString::fromStdString(Flow_.Player()), Started, results);
  };
  if (Options.Demo) {
    Flow_.Outbox().clear();
    Flow_.OnSetup(Texts.IsEnglish() ? "Guest" : "Гость", 0);
  } else {
    Link.Open();
  }
  Clock.start();
  connect(&FrameTimer, &QTimer::timeout, this, &TGameWindow::Frame);
  FrameTimer.start(kFrameMs);
}

void TGameWindow::Receive(double now) {
  if (Options.Demo) {
    DemoBeats(now);
    return;
  }
  if (!Link.IsOpen()) {
    // Velmora sets the channels up (or repairs them) when it starts the game: try again.
    if (now - LastOpenTry >= 1) {
      LastOpenTry = now;
      Link.Open();
    }
    return;
  }
  const TIncoming incoming = Link.Poll();
  if (incoming.PlayerAnsi) {
    Flow_.OnSetup(AnsiToUtf8(*incoming.PlayerAnsi), now);
  }
  for (const double rr : incoming.Beats) {
    Flow_.OnBeat(rr, now);
    LastBeat = now;
  }
  if (incoming.Exit) {
    Flow_.OnExitRequest(now);
  }
}

void TGameWindow::DemoBeats(double now) {
  // A calm heart breathing six times a minute, for trying the game without Velmora.
  while (now >= NextDemoBeat) {
    // Intervals swing between 790 and 930 ms over ten seconds. The first is 860 ms, so the next
    // beat falls due at 0.86 s. After a late frame the loop catches up, giving each beat its due
    // time rather than the frame's.
    const double rr = 860 + 70 * std::sin(NextDemoBeat * 2 * 3.14159265 / 10);
    Flow_.OnBeat(rr, NextDemoBeat);
    LastBeat = NextDemoBeat;
    NextDemoBeat += rr / 1000;
  }
}

void TGameWindow::SendPending(double now) {
  if (Options.Demo) {
    Flow_.Outbox().clear();
    return;
  }
  auto& outbox = Flow_.Outbox();
  if (!outbox.empty()) {
    // A message leaves the queue only once it is sent; on failure it stays in front for the next
    // frame, so the order holds.
    if (Link.TrySend(outbox.front())) {
      if (Flow_.Phase() == TPhase::Connecting) {
        Flow_.LoadSent(now);
      }
      outbox.pop_front();
    }
  } else if (Flow_.WantsLoadRepeat(now)) {
    // Velmora may have emptied the channel before it saw the request: ask again.
    outbox.push_back(StateMessage(kStateLoad));
  }
}

void TGameWindow::Frame() {
  const double now = Now();
  // A stall counts as a quarter of a second at most, so the scene doesn't leap ahead after it.
  const double dt = std::clamp(now - LastFrame, 0.0, 0.25);
  LastFrame = now;
  Receive(now);
  Flow_.Tick(now);
  SendPending(now);
  if (Flow_.ShouldQuit(now)) {
    // Set before close(), because closeEvent would otherwise send the exit message as if the
    // player had left.
    Quitting = true;
    FrameTimer.stop();
    close();
    return;
  }
  const double target = Flow_.Phase() == TPhase::Riding ? Flow_.Ride().Speed() : kCoastKmh;
  // The share of the gap closed depends on elapsed time, so the easing doesn't hang on the frame
  // rate: 16 ms closes about 4% of it.
  ShownSpeed += (target - ShownSpeed) * (1 - std::exp(-dt / 0.4));
  Scene.Advance(ShownSpeed / 3.6 * dt, dt);
  update();
}

TFrameState TGameWindow::FrameState() const {
  const double now = Now();
  TFrameState state;
  state.Phase = Flow_.Phase();
  state.Trial = Flow_.Trial();
  state.PhaseElapsed = Flow_.PhaseElapsed(now);
  state.PhaseLength = Flow_.PhaseLength();
  state.Player = QString::fromStdString(Flow_.Player());
  const TRideModel& ride = Flow_.Ride();
  state.Speed = Flow_.Phase() == TPhase::Riding ? ride.Speed() : ShownSpeed;
  state.Distance = ride.Distance();
  state.Score = ride.Score();
  state.Stars = ride.Stars();
  state.Streak = ride.Streak();
  state.LastRR = ride.LastRR();
  state.Baseline = ride.BaselineRR();
  state.WarmingUp = ride.WarmingUp(Flow_.TrialTime(now));
  state.SinceBeat = now - LastBeat;
  // LastBeat starts far in the past, so a trial without a single beat is flagged too, once its
  // first 4 s are over.
  state.SignalLost =
      Flow_.Phase() == TPhase::Riding && Flow_.TrialTime(now) > 4 && state.SinceBeat > 4;
  state.Calm = ride.Calm();
  state.Even = ride.Evenness();
  state.Results = Flow_.Results();
  state.ResultsSaved = ResultsSaved;
  return state;
}

void TGameWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF area = rect();
  const TFrameState state = FrameState();
  Scene.Paint(painter, area, std::max(1, state.Trial), state.Speed);
  PaintHud(painter, area, state, Texts);
}

void TGameWindow::closeEvent(QCloseEvent* event) {
  // The player closed the game: Velmora is told and closes its session window.
  if (!Quitting && !Options.Demo) {
    Link.SendNow(StateMessage(kStateExit));
  }
  FrameTimer.stop();
  event->accept();
}

void TGameWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11) {
    // Flips only the full-screen bit, so a maximised window is maximised again after the second
    // F11; Escape goes to the normal size instead.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
  } else if (event->key() == Qt::Key_Escape && isFullScreen()) {
    showNormal();
  } else {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace velmora::game
