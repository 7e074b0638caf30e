#pragma once

// Beat times of a heart-rate strap. A notification carries no time stamps, only the
// intervals that ended since the one before; so the beats are placed by summing the
// intervals from an anchor on the arrival clock (the host's, in s). The sum stands while
// it agrees with arrival: when the last beat of a notification would lie more than
// kMaxLag behind its arrival, intervals went missing (a notification was dropped), and the
// notification is anchored afresh at its arrival, as after a reconnection. Across such a
// gap no interval is made up: the record shows the gap and the analysis' rules treat it.
//
// The unit of the intervals is checked before the first beat leaves: 60000 / mean interval
// against the strap's own heart rate. A strap found to send milliseconds is read as such.
// Until kUnitCheckIntervals intervals came with a heart rate the beats are held back.

#include <vector>

#include "acquisition/heart_rate_measurement.h"

namespace velmora {

struct TStrapBeat {
  double T = 0;   // s on the arrival clock, the beat that ends the interval
  double RR = 0;  // ms, exact (ticks * 1000 / 1024, or ticks for a millisecond strap)
};

enum class TBeatNotice {
  ContactLost,  // only for a strap that reports contact support
  ContactBack,
  UnitMilliseconds,  // the strap sends milliseconds and is read so from now on
  Reanchored,        // intervals went missing; the beats start again at arrival
};

struct TBeatBuild {
  std::vector<TStrapBeat> Beats;
  std::vector<TBeatNotice> Notices;
};

class TBeatTimeBuilder {
 public:
  // Behind arrival by more than this, the sum of intervals has lost beats.
  static constexpr double kMaxLag = 1.5;
  static constexpr int kUnitCheckIntervals = 10;

  // One notification that arrived at `arrival` s; beats and notices are appended to `out`.
  void Put(const THeartRateMeasurement& frame, double arrival, TBeatBuild& out);
  // The link dropped: the next notification is anchored at its arrival.
  void LinkLost();
  // The unit is taken as it stands and held beats leave (the recording ends).
  void Flush(TBeatBuild& out);

  bool UnitDecided() const { return Decided; }
  bool Milliseconds() const { return MsUnit; }

 private:
  struct TPending {
    std::vector<uint16_t> Ticks;
    int HeartRate = 0;
    double Arrival = 0;
    bool Anchor = false;
  };

  void Decide(TBeatBuild& out);
  void Place(const TPending& notification, TBeatBuild& out);

  std::vector<TPending> Held;
  bool Decided = false;
  bool MsUnit = false;
  bool Anchored = false;
  bool AnchorNext = false;
  double LastBeat = 0;
  double MinLag = 0;  // the smallest lag seen since the anchor: its share of jitter
  TSensorContact Contact = TSensorContact::NotSupported;
};

}  // namespace velmora
