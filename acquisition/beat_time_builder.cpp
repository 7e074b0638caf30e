#include "acquisition/beat_time_builder.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void TBeatTimeBuilder::Put(const THeartRateMeasurement& frame, double arrival, TBeatBuild& out) {
  if (frame.Contact == TSensorContact::NoContact && Contact != TSensorContact::NoContact) {
    out.Notices.push_back(TBeatNotice::ContactLost);
  } else if (frame.Contact == TSensorContact::InContact && Contact == TSensorContact::NoContact) {
    out.Notices.push_back(TBeatNotice::ContactBack);
  }
  Contact = frame.Contact;

  TPending notification{frame.RRTicks, frame.HeartRate, arrival, AnchorNext};
  AnchorNext = false;
  if (Decided) {
    Place(notification, out);
    return;
  }
  if (!notification.Ticks.empty() || notification.Anchor) {
    Held.push_back(std::move(notification));
  }
  int withRate = 0;
  int all = 0;
  for (const TPending& held : Held) {
    all += static_cast<int>(held.Ticks.size());
    withRate += held.HeartRate > 0 ? static_cast<int>(held.Ticks.size()) : 0;
  }
  // A strap that never tells its rate keeps the standard unit.
  if (withRate >= kUnitCheckIntervals || all >= 2 * kUnitCheckIntervals) {
    Decide(out);
  }
}

void TBeatTimeBuilder::LinkLost() {
  AnchorNext = true;
}

void TBeatTimeBuilder::Flush(TBeatBuild& out) {
  if (!Decided) {
    Decide(out);
  }
}

void TBeatTimeBuilder::Decide(TBeatBuild& out) {
  // Mean reported rate against the rate each unit gives; the two differ by 2.3 %, the
  // rounding of a whole-number rate over ten beats by far less.
  double ticks = 0;
  double rate = 0;
  int count = 0;
  for (const TPending& held : Held) {
    if (held.HeartRate <= 0) {
      continue;
    }
    for (const uint16_t t : held.Ticks) {
      ticks += t;
      rate += held.HeartRate;
      ++count;
    }
  }
  if (count > 0 && ticks > 0) {
    const double meanTicks = ticks / count;
    const double meanRate = rate / count;
    const double asStandard = std::abs(60000.0 / (meanTicks * 1000.0 / 1024.0) - meanRate);
    const double asMs = std::abs(60000.0 / meanTicks - meanRate);
    MsUnit = asMs < asStandard;
  }
  Decided = true;
  if (MsUnit) {
    out.Notices.push_back(TBeatNotice::UnitMilliseconds);
  }
  for (const TPending& held : Held) {
    Place(held, out);
  }
  Held.clear();
}

void TBeatTimeBuilder::Place(const TPending& notification, TBeatBuild& out) {
  bool anchor = notification.Anchor || !Anchored;
  if (notification.Anchor && Anchored) {
    out.Notices.push_back(TBeatNotice::Reanchored);
  }
  if (notification.Ticks.empty()) {
    if (anchor && Anchored) {
      Anchored = false;  // the next intervals start at their own arrival
    }
    return;
  }
  std::vector<double> rr;
  double sum = 0;
  for (const uint16_t t : notification.Ticks) {
    rr.push_back(MsUnit ? double(t) : RRTicksToMs(t));
    sum += rr.back() / 1000.0;
  }
  if (!anchor) {
    const double lag = notification.Arrival - (LastBeat + sum);
    MinLag = std::min(MinLag, lag);
    if (lag - MinLag > kMaxLag) {
      anchor = true;
      out.Notices.push_back(TBeatNotice::Reanchored);
    }
  }
  const bool hadBeats = Anchored;
  double t = anchor ? notification.Arrival - sum : LastBeat;
  if (anchor) {
    MinLag = 0;
  }
  for (const double interval : rr) {
    t += interval / 1000.0;
    // A beat before the clock began or before a beat already given (a strap resending
    // after a reconnection) is not the session's.
    if (t >= 0 && (!hadBeats || t > LastBeat)) {
      out.Beats.push_back({t, interval});
    }
  }
  LastBeat = hadBeats ? std::max(LastBeat, t) : t;
  Anchored = true;
}

}  // namespace velmora
