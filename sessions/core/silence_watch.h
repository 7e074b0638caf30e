#pragma once

// Whether a source has fallen silent: a device that stops delivering (emulation at its
// end, a bridge unplugged) is told after kSilentTicks read ticks without an item, once, and
// the notice goes when items come again. Every source is watched the same way.

namespace velmora {

// Read ticks without an item before a device counts as silent (3 s at 100 ms).
inline constexpr int kSilentTicks = 30;

class TSilenceWatch {
 public:
  enum class TChange { None, FellSilent, Resumed };

  void Reset() { Ticks = 0; }
  // One read tick; `empty`: it brought nothing.
  TChange Tick(bool empty) {
    if (empty) {
      return ++Ticks == kSilentTicks ? TChange::FellSilent : TChange::None;
    }
    const bool wasSilent = Ticks >= kSilentTicks;
    Ticks = 0;
    return wasSilent ? TChange::Resumed : TChange::None;
  }

 private:
  int Ticks = 0;
};

}  // namespace velmora
