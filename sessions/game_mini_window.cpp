/*
 * Sets up the pulse-sensor game window around the inherited rhythmogram and passes beats from the
 * read loop to sound, engine and chart.
 */
#include "sessions/game_mini_window.h"

#include <QVBoxLayout>

#include "platform/charts/beat_bars_chart.h"
#include "storage/lang.h"

namespace velmora {

TfmTrainingGameMini::TfmTrainingGameMini(const TSessionConfig& config, QWidget* parent)
    : TGameSessionWindow(config, parent) {
  setObjectName(QStringLiteral("fmTrainingGameMini"));
  setWindowTitle(LangText(u"tf_game_mini.caption", QStringLiteral("Игровая сессия")));
  SetRhythmTexts(LangText(u"tf_game_mini.chart_rr.tt", QStringLiteral("Ритмограмма")),
                 LangText(u"tf_game_mini.chart_rr.lt", QStringLiteral("RR, мс")),
                 LangText(u"tf_game_mini.chart_rr.bt", QStringLiteral("Удары")));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Chart1);
}

// The beat is drawn whether or not the game runs. A full page is emptied at once, so the next beat
// starts a new one, and the constant true keeps the read loop going.
bool TfmTrainingGameMini::ProcessBeat(const TSourceItem& beat) {
  BeatSound();
  Engine.ProcessBeat(beat);
  if (FillRhythm(beat.RR)) {
    ClearGraph();
  }
  return true;
}

}  // namespace velmora
