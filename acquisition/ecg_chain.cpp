/*
 * Turns raw ECG samples, one at a time, into a time stamp, a filtered value and possibly a beat.
 * The constructor designs the filters once; Put then takes each sample through the optional
 * inversion, the filters and both detectors. Filters, detectors and counter carry state between
 * samples, so samples must arrive in order, with Reset before an unrelated recording.
 */
#include "acquisition/ecg_chain.h"

namespace velmora {
namespace {

ButterworthSettings Settings(int order, FilterResponse response, double f1, double f2 = 0) {
  return {EcgChain::kSampleRate, order, response, f1, f2};
}

}  // namespace

ButterworthSettings EcgChain::F1Settings() {
  return Settings(2, FilterResponse::Bandstop, 44, 56);
}
ButterworthSettings EcgChain::F2Settings() {
  return Settings(1, FilterResponse::Highpass, 0.1);
}
ButterworthSettings EcgChain::F3Settings() {
  return Settings(4, FilterResponse::Lowpass, 35);
}
ButterworthSettings EcgChain::F4Settings() {
  return Settings(2, FilterResponse::Bandstop, 54, 66);
}

EcgChain::EcgChain() : pfm_(kSampleRate, kManualWindow), pf_(kSampleRate) {
  // Fixed, valid settings: the tests pin their responses.
  f1_.Design(F1Settings());
  f4_.Design(F4Settings());
  f2_.Design(F2Settings());
  f3_.Design(F3Settings());
}

void EcgChain::SetupECG(bool manual, float threshold, float skipTime) {
  manual_ = manual;
  pfm_.ECGThreshold = threshold;
  pfm_.ECGSkipTime = skipTime;
}

// manual_, invert_ and filtered_ keep their values; only the signal history and the count start
// over.
void EcgChain::Reset() {
  f1_.Reset();
  f2_.Reset();
  f3_.Reset();
  f4_.Reset();
  pf_.Reset();
  pfm_.Reset();
  globalCounter_ = 0;
}

EcgChainSample EcgChain::Put(float raw) {
  EcgChainSample out;
  // Read before the counter advances, so the first sample after Reset is at 0 s; at 500 samples/s,
  // count 250 gives 0.5 s.
  out.time = static_cast<float>(globalCounter_ / static_cast<double>(kSampleRate));
  // Wraps like the recorder's 32-bit counter instead of overflowing (after 49 days).
  globalCounter_ = static_cast<int32_t>(static_cast<uint32_t>(globalCounter_) + 1u);

  float ecg = invert_ ? -raw : raw;
  // While filtering is off the filter histories stand still, so switching it on again resumes from
  // old samples.
  if (filtered_) {
    ecg = static_cast<float>(FilterOnly(ecg));
  }
  out.ecg = ecg;

  // Both detectors see every sample, the automatic one first; times in ms as floats.
  const float timeMs = out.time * 1000.0f;
  const bool automatic = pf_.Put(ecg, timeMs, nullptr);
  const bool manual = pfm_.Put(ecg, timeMs);

  if (manual_ && manual) {
    out.beat = true;
    out.pulseValue = pfm_.PulseValue;
    out.pulseTime = static_cast<float>(pfm_.PulseTime * 0.001);
    out.pulseEcgValue = pfm_.ECGValue;
  } else if (!manual_ && automatic) {
    out.beat = true;
    out.pulseValue = pf_.RR_Value;
    out.pulseTime = static_cast<float>(pf_.R_Time * 0.001);
    out.pulseEcgValue = pf_.R_Value;
  }
  return out;
}

}  // namespace velmora
