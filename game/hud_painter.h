#pragma once

// The overlay of the game: player and trial, score and stars, the speedometer, the heart
// panel (last interval, pulse, the participant's baseline, calm and evenness), and the cards
// of the phases (connecting, countdown, rest between trials, the final summary).

#include <QPainter>
#include <QRectF>

#include "game/game_state.h"
#include "game/game_texts.h"

namespace velmora::game {

void PaintHud(QPainter& painter, const QRectF& area, const TFrameState& state,
              const TGameTexts& texts);

}  // namespace velmora::game
