/*
 * Connects to a strap through TStrapLink and turns its notifications into source items. Heart-rate
 * frames pass through the beat-time builder, ECG frames through the resampler and the filter
 * chain; both paths append to Pending, which Drain hands to the caller. Open resets this state,
 * then waits in a local event loop until the link is ready or has failed.
 */
#include "strap/strap_beat_source.h"

#include <QEventLoop>

#include "acquisition/ecg_stream_frame.h"
#include "acquisition/heart_rate_measurement.h"

namespace velmora {

namespace {

// A view without a copy: it is valid only while the byte array lives unchanged.
std::span<const uint8_t> Span(const QByteArray& value) {
  return {reinterpret_cast<const uint8_t*>(value.constData()), size_t(value.size())};
}

}  // namespace

TStrapBeatSource::TStrapBeatSource(TStrapOptions options) : Options(std::move(options)) {}

TStrapBeatSource::~TStrapBeatSource() {
  Close();
}

TSourceCapabilities TStrapBeatSource::Capabilities() const {
  if (Options.Link.Ecg) {
    return {true, kEcgSampleRate, true};
  }
  return {false, 0, true};
}

bool TStrapBeatSource::Open() {
  // The old link goes first, and its connections with it, so none of its frames can reach the
  // state reset below.
  Close();
  Builder = TBeatTimeBuilder{};
  Resampler.Reset();
  Chain.Reset();
  Pending.clear();
  LastArrival = -1;
  Link_ = std::make_unique<TStrapLink>(Options.Link);
  // The link is sender and context of the connections that capture this, so they end when Close
  // destroys it, at the latest in the destructor.
  TStrapLink* link = Link_.get();
  QObject::connect(link, &TStrapLink::HeartRateFrame, link,
                   [this](const QByteArray& value) { OnHeartRate(value); });
  QObject::connect(link, &TStrapLink::EcgFrame, link,
                   [this](const QByteArray& value) { OnEcg(value); });
  QObject::connect(link, &TStrapLink::BatteryChanged, link,
                   [this](int percent) { Tell(TStrapNotice::Battery, percent); });
  QObject::connect(link, &TStrapLink::LinkLost, link, [this] {
    Builder.LinkLost();
    Tell(TStrapNotice::LinkLost);
  });
  QObject::connect(link, &TStrapLink::LinkBack, link, [this] { Tell(TStrapNotice::LinkBack); });

  QEventLoop wait;
  QObject::connect(link, &TStrapLink::StateChanged, &wait, [&wait](TStrapLink::TState state) {
    if (state == TStrapLink::TState::Ready || state == TStrapLink::TState::Failed) {
      wait.quit();
    }
  });
  // Started before the link, because frames may arrive during the wait and are timed on this
  // clock.
  Clock.start();
  link->Start();
  // Start may already have reached Ready or Failed. The quit would then have come before exec and
  // had no effect, and the loop would wait for a change that is past.
  if (link->State() == TStrapLink::TState::Connecting) {
    wait.exec();
  }
  // After a failure the link is kept, so that Error can still give the reason.
  return link->State() == TStrapLink::TState::Ready;
}

// Pending is left alone, so items received before closing can still be drained until the next
// Open.
void TStrapBeatSource::Close() {
  if (Link_) {
    Link_->Stop();
    Link_.reset();
  }
}

void TStrapBeatSource::Drain(std::vector<TSourceItem>& batch) {
  batch.clear();
  // The swap hands over the items without copying them and leaves the caller's emptied buffer to
  // be filled next.
  batch.swap(Pending);
}

bool TStrapBeatSource::SilenceExpected() const {
  if (!Link_) {
    return false;
  }
  if (Link_->State() == TStrapLink::TState::Reconnecting) {
    return true;
  }
  constexpr double kNotificationGap = 3;  // s; straps notify about once a second
  // While the unit is undecided, a frame 2.5 s ago still explains the silence and one 3.5 s ago
  // does not. LastArrival is -1 until the first frame, which explains nothing either.
  return !Options.Link.Ecg && !Builder.UnitDecided() && LastArrival >= 0 &&
         Clock.nsecsElapsed() / 1e9 - LastArrival < kNotificationGap;
}

QString TStrapBeatSource::Error() const {
  return Link_ ? Link_->Error() : QString();
}

void TStrapBeatSource::OnHeartRate(const QByteArray& value) {
  THeartRateMeasurement frame;
  std::string error;
  if (!ParseHeartRateMeasurement(Span(value), frame, error)) {
    // A malformed frame is dropped before LastArrival is set, so it does not count as a sign of
    // life in SilenceExpected.
    ++BadFrames_;
    return;
  }
  TBeatBuild build;
  LastArrival = Clock.nsecsElapsed() / 1e9;
  Builder.Put(frame, LastArrival, build);
  for (const TBeatNotice notice : build.Notices) {
    switch (notice) {
      case TBeatNotice::ContactLost:
        Tell(TStrapNotice::ContactLost);
        break;
      case TBeatNotice::ContactBack:
        Tell(TStrapNotice::ContactBack);
        break;
      case TBeatNotice::UnitMilliseconds:
        Tell(TStrapNotice::UnitMilliseconds);
        break;
      case TBeatNotice::Reanchored:
        break;  // the gap shows in the record
    }
  }
  for (const TStrapBeat& beat : build.Beats) {
    TSourceItem item;
    item.T = beat.T;
    item.HasBeat = true;
    item.RR = static_cast<float>(beat.RR);
    item.BeatT = beat.T;
    Pending.push_back(item);
  }
}

void TStrapBeatSource::OnEcg(const QByteArray& value) {
  TEcgFrame frame;
  std::string error;
  if (!ParseEcgFrame(Span(value), frame, error)) {
    ++BadFrames_;
    return;
  }
  Resampled.clear();
  // Time stamps come in nanoseconds and are passed in seconds: 2500000000 becomes 2.5.
  LostFrames_ += Resampler.Put(frame.Samples, double(frame.TimeNs) / 1e9, Resampled);
  for (const float raw : Resampled) {
    const EcgChainSample out = Chain.Put(raw);
    TEcgSample sample;
    sample.Time = out.time;
    sample.Value = out.ecg;
    // The beat travels with the sample at which the chain reports it; its own time and ECG value
    // are passed separately.
    if (out.beat) {
      sample.HasBeat = true;
      sample.RR = out.pulseValue;
      sample.RTime = out.pulseTime;
      sample.RValue = out.pulseEcgValue;
    }
    Pending.push_back(ToSourceItem(sample));
  }
}

void TStrapBeatSource::Tell(TStrapNotice kind, int value) {
  // Calling an empty std::function would throw, so without a callback notices are dropped.
  if (Options.Notice) {
    Options.Notice({kind, value});
  }
}

}  // namespace velmora
