#pragma once

// The time base of a session (`StartTime`): -2 re-bases on the next sample, -1 means not
// started (charts on raw device time, nothing recorded), >= 0 is the device time of the
// first sample of the running recording. Times are the beat sources' seconds.

namespace velmora {

class TSessionTimeBase {
 public:
  static constexpr double kRebase = -2;
  static constexpr double kNotStarted = -1;

  void RequestRebase() { StartTime = kRebase; }
  void MarkNotStarted() { StartTime = kNotStarted; }
  void SetStart(double deviceTime) { StartTime = deviceTime; }

  bool IsRebasePending() const { return StartTime == kRebase; }
  bool IsNotStarted() const { return StartTime == kNotStarted; }
  bool IsSet() const { return StartTime >= 0; }
  // Device time relative to the start (meaningful once set).
  double Relative(double deviceTime) const { return deviceTime - StartTime; }

  double StartTime = kNotStarted;
};

// The start button's countdown (`Timer2`): 5, then one step per second showing
// 4, 3, 2, 1, 0; at 0 the recording starts.
class TCountdown {
 public:
  // False when it already runs.
  bool Start(int count = 5) {
    if (Running) {
      return false;
    }
    Count = count;
    Running = true;
    return true;
  }
  // One step; true when the count reached 0 (and the countdown stopped).
  bool Step() {
    if (!Running) {
      return false;
    }
    --Count;
    if (Count <= 0) {
      Running = false;
      return true;
    }
    return false;
  }
  void Stop() { Running = false; }

  int Count = 0;
  bool Running = false;
};

}  // namespace velmora
