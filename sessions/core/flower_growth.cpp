/*
 * Counts ticks into stages and stages into flowers; with 3 stages, the 30th counted tick returns
 * GameRoseIndex to 0 and adds one flower.
 */
#include "sessions/core/flower_growth.h"

namespace velmora {

bool TFlowerGrowth::Tick(bool atOrAboveThreshold) {
  if (!atOrAboveThreshold || Stages <= 0) {
    return false;
  }
  ++GameRRCounter;
  if (GameRRCounter < kTicksPerStage) {
    return false;
  }
  GameRRCounter -= kTicksPerStage;
  ++GameRoseIndex;
  if (GameRoseIndex >= Stages) {
    GameRoseIndex = 0;
    ++GameFlowers;
  }
  return true;
}

}  // namespace velmora
