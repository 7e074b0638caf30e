#pragma once

// A Bluetooth strap as a session's beat source. The heart-rate service gives beats only:
// its intervals, timed by the beat-time builder on the clock of this source (s since
// Open). The raw-ECG service gives ECG at the recorder's 500 samples/s: the strap's frames
// resampled from their time stamps and run through the recorder's filter chain and beat
// detectors, so that its record files are those of the ECG recorder.
//
// Open() connects and sets the strap up, waiting in a local event loop for at most the
// link's connection time; a link that drops later is connected again by the link while the
// source stays open, and the beats after it start afresh.

#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "acquisition/beat_time_builder.h"
#include "acquisition/ecg_chain.h"
#include "acquisition/ecg_resampler.h"
#include "sessions/core/beat_source.h"
#include "strap/strap_link.h"
#include "strap/strap_notice.h"

namespace velmora {

struct TStrapOptions {
  TStrapLink::TOptions Link;
  // Called on the source's thread for each notice (battery, contact, link state, unit).
  std::function<void(const TStrapEvent&)> Notice;
};

class TStrapBeatSource : public TBeatSource {
 public:
  explicit TStrapBeatSource(TStrapOptions options);
  ~TStrapBeatSource() override;

  TSourceCapabilities Capabilities() const override;
  bool Open() override;
  void Close() override;
  void Drain(std::vector<TSourceItem>& batch) override;

  // Silence is expected and passes: the link is being connected again, or notifications
  // keep coming while their beats are held for the unit check.
  bool SilenceExpected() const;
  // Why Open() failed or the link gave up (English); empty while it works.
  QString Error() const;
  const TStrapLink* Link() const { return Link_.get(); }
  long long BadFrames() const { return BadFrames_; }
  long long LostFrames() const { return LostFrames_; }

 private:
  void OnHeartRate(const QByteArray& value);
  void OnEcg(const QByteArray& value);
  void Tell(TStrapNotice kind, int value = 0);

  TStrapOptions Options;
  std::unique_ptr<TStrapLink> Link_;
  QElapsedTimer Clock;
  TBeatTimeBuilder Builder;
  TEcgResampler Resampler{kEcgSampleRate};
  EcgChain Chain;
  std::vector<TSourceItem> Pending;
  std::vector<float> Resampled;
  double LastArrival = -1;  // s on Clock of the last heart-rate notification
  long long BadFrames_ = 0;
  long long LostFrames_ = 0;
};

}  // namespace velmora
