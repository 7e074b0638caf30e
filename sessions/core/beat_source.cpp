/*
 * Turns device readings into TSourceItem, so that later code handles ECG samples and single beats
 * alike. A beat counts only with a positive RR: an ECG sample without one is still passed on for
 * its value, while the pulse source drops such a reading, as it holds nothing else to show.
 */
#include "sessions/core/beat_source.h"

namespace velmora {

TSourceItem ToSourceItem(const TEcgSample& sample) {
  TSourceItem item;
  item.T = sample.Time;
  item.Value = sample.Value;
  item.HasBeat = sample.HasBeat && sample.RR > 0;
  if (item.HasBeat) {
    item.RR = sample.RR;
    item.BeatT = sample.RTime;
    item.RValue = sample.RValue;
  }
  return item;
}

TSourceItem ToSourceItem(const TPulseBeat& beat) {
  // The sensor counts ms; one clock for all sources is seconds.
  TSourceItem item;
  // A sensor time of 2500 ms becomes 2.5 s; RR stays in ms.
  item.T = beat.Time / 1000.0;
  item.HasBeat = beat.RR > 0;
  item.RR = beat.RR;
  item.BeatT = item.T;
  return item;
}

TEcgBeatSource::TEcgBeatSource(TDeviceOptions options) : Device(std::move(options)) {}

TSourceCapabilities TEcgBeatSource::Capabilities() const {
  return {true, kEcgSampleRate, true};
}

void TEcgBeatSource::Drain(std::vector<TSourceItem>& batch) {
  batch.clear();
  TEcgSample sample;
  while (Device.Read(sample)) {
    batch.push_back(ToSourceItem(sample));
  }
}

TPulseBeatSource::TPulseBeatSource(TDeviceOptions options) : Device(std::move(options)) {}

TSourceCapabilities TPulseBeatSource::Capabilities() const {
  return {false, 0, true};
}

void TPulseBeatSource::Drain(std::vector<TSourceItem>& batch) {
  batch.clear();
  TPulseBeat beat;
  while (Device.Read(beat)) {
    if (beat.RR > 0) {
      batch.push_back(ToSourceItem(beat));
    }
  }
}

std::unique_ptr<TBeatSource> MakeBeatSource(TDeviceModel model, TDeviceOptions options) {
  if (model == TDeviceModel::PulseSensor) {
    return std::make_unique<TPulseBeatSource>(std::move(options));
  }
  // Every model other than PulseSensor gets the ECG source.
  return std::make_unique<TEcgBeatSource>(std::move(options));
}

}  // namespace velmora
