#pragma once

// The ECG recorder's per-sample pipeline, without any device concern: a time
// stamp from the count of samples since Reset, the optional sign inversion, the
// filter chain (low-pass 35 Hz, band-stops 54-66 Hz and 44-56 Hz, high-pass
// 0.1 Hz), both beat detectors and the choice of the beat to report. The device
// layer feeds it every frame's channel 0; offline tools feed it raw recordings.

#include "acquisition/iir_filter.h"
#include "acquisition/pulse_finder.h"
#include "acquisition/pulse_finder2.h"
#include "acquisition/record_codec.h"

#include <cstdint>

namespace velmora {

// What one sample produced.
struct EcgChainSample {
  float time = 0;  // s since Reset: samples before this one / kEcgSampleRate
  float ecg = 0;   // µV after inversion and filtering
  bool beat = false;
  // With `beat`: RR interval (ms), R-wave time (s) and R amplitude (µV) of the
  // detector in charge. Without: pulseValue is -1 and the other two are 0; a
  // device keeps its previous values for those then.
  float pulseValue = -1;
  float pulseTime = 0;
  float pulseEcgValue = 0;
};

class EcgChain {
 public:
  static constexpr int kSampleRate = kEcgSampleRate;
  static constexpr float kManualWindow = 0.08f;  // s, window of the threshold detector

  EcgChain();

  // Chooses the detector whose beats are reported (both always run) and the
  // threshold detector's drop (µV) and dead time (ms).
  void SetupECG(bool manual, float threshold, float skipTime);

  // Clears the filter histories, both detectors and the sample count.
  void Reset();

  // One raw sample (µV as the recorder delivers it).
  EcgChainSample Put(float raw);

  bool IsManual() const { return manual_; }
  void SetManual(bool manual) { manual_ = manual; }
  bool IsECGInvert() const { return invert_; }
  void SetECGInvert(bool invert) { invert_ = invert; }
  bool IsFiltered() const { return filtered_; }
  void SetFiltered(bool filtered) { filtered_ = filtered; }
  int32_t GlobalCounter() const { return globalCounter_; }

  TPulseFinder& PFM() { return pfm_; }
  const TPulseFinder& PFM() const { return pfm_; }
  TPulseFinder2& PF() { return pf_; }
  const TPulseFinder2& PF() const { return pf_; }

  // The filters under their device field names, in chain order F3, F4, F1, F2.
  const IirFilter& F1() const { return f1_; }
  const IirFilter& F2() const { return f2_; }
  const IirFilter& F3() const { return f3_; }
  const IirFilter& F4() const { return f4_; }

  // The filter chain alone on a double value (histories advance).
  double FilterOnly(double x) { return f2_.Filter(f1_.Filter(f4_.Filter(f3_.Filter(x)))); }

  // Settings of the four filters, as the recorder's device configures them.
  static ButterworthSettings F1Settings();  // band-stop 2nd order, 44-56 Hz
  static ButterworthSettings F2Settings();  // high-pass 1st order, 0.1 Hz
  static ButterworthSettings F3Settings();  // low-pass 4th order, 35 Hz
  static ButterworthSettings F4Settings();  // band-stop 2nd order, 54-66 Hz

 private:
  TPulseFinder pfm_;
  TPulseFinder2 pf_;
  IirFilter f1_, f2_, f3_, f4_;
  bool manual_ = false;
  bool filtered_ = true;
  bool invert_ = false;
  int32_t globalCounter_ = 0;
};

}  // namespace velmora
