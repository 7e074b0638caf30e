#pragma once

// What the session engines tell their window about one processed item, so that the
// window only charts and shows.

namespace velmora {

struct TSampleOutcome {
  bool Rebased = false;  // the time base was set: the charts start over at t = 0
  bool Ended = false;    // the recording ended at this item; the rest of the tick is skipped
  double T = 0;          // time to chart the item at, s (relative once started)
  bool HasBeat = false;
  double BeatT = 0;    // time to chart the R-wave marker at, s
  float RR = 0;        // ms
  float RValue = 0;    // uV
  float Value = 0;     // ECG, uV
  float Smoothed = 0;  // training: the smoothed latest RR after this item, ms
};

}  // namespace velmora
