#pragma once

// The training's flower: while the participant's rhythm stays at or above the threshold
// one stage grows per 10 read ticks (one second); after the last stage the flower is
// complete, counted, and a new one starts. Ticks below the threshold pause the growth
// without losing progress.

namespace velmora {

class TFlowerGrowth {
 public:
  static constexpr int kTicksPerStage = 10;

  explicit TFlowerGrowth(int stages = 0) : Stages(stages) {}

  // A new session: the flower starts over and the counter too, so that it tells what this
  // session grew.
  void NewSession() {
    GameRoseIndex = 0;
    GameRRCounter = 0;
    GameFlowers = 0;
  }
  // A new training: no flowers yet.
  void NewCourse() { NewSession(); }
  // One tick with feedback on; true when the picture changed. Without stage pictures
  // nothing grows (there would be nothing to show).
  bool Tick(bool atOrAboveThreshold);

  int Stages = 0;
  int GameRoseIndex = 0;
  int GameRRCounter = 0;
  int GameFlowers = 0;
};

}  // namespace velmora
