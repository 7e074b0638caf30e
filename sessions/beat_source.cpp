/*
 * Empties a device's buffer into a caller-owned vector: Drain clears the vector, then copies items
 * until Read returns false, so an idle device gives an empty batch.
 */
#include "sessions/beat_source.h"

namespace velmora {

TEcgBeatSource::TEcgBeatSource(TDeviceOptions options) : Device(std::move(options)) {}

void TEcgBeatSource::Drain(std::vector<TEcgSample>& batch) {
  batch.clear();
  TEcgSample sample;
  while (Device.Read(sample)) {
    batch.push_back(sample);
  }
}

TPulseBeatSource::TPulseBeatSource(TDeviceOptions options) : Device(std::move(options)) {}

void TPulseBeatSource::Drain(std::vector<TPulseBeat>& batch) {
  batch.clear();
  TPulseBeat beat;
  while (Device.Read(beat)) {
    batch.push_back(beat);
  }
}

}  // namespace velmora
