#pragma once

// Where a session's beats come from. Every source (the ECG recorder, the pulse sensor,
// their emulation) hands over, each tick, what it buffered since the last one as items on
// one clock: seconds (double) since the source opened. An ECG source gives one item per
// sample, some carrying a beat; a beats-only source one item per beat. What a source can
// do is stated in its capabilities, so that a run and a window choose by them, not by type.

#include <memory>
#include <vector>

#include "acquisition/device.h"
#include "storage/settings.h"

namespace velmora {

struct TSourceCapabilities {
  bool HasEcg = false;    // items are ECG samples (a sweep can be drawn)
  double SampleRate = 0;  // samples per second; 0 for a beats-only source
  bool HasBeats = true;   // items can carry a beat with its RR interval
};

// One sample or one beat. Times in s since the source opened.
struct TSourceItem {
  double T = 0;
  float Value = 0;  // ECG, uV (0 without ECG)
  bool HasBeat = false;
  float RR = 0;      // ms, the interval ending at this beat
  double BeatT = 0;  // s, time of the beat (the R wave)
  float RValue = 0;  // uV, R-wave amplitude (0 without ECG)
};

TSourceItem ToSourceItem(const TEcgSample& sample);
TSourceItem ToSourceItem(const TPulseBeat& beat);

class TBeatSource {
 public:
  virtual ~TBeatSource() = default;
  virtual TSourceCapabilities Capabilities() const = 0;
  // Opens the device (or its emulation); false: the session cannot run.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Everything buffered since the last call; the batch is cleared first.
  virtual void Drain(std::vector<TSourceItem>& batch) = 0;
  // The beat detector's settings and the ECG's inversion, for sources that detect beats in
  // their ECG; the others ignore them.
  virtual void SetDetector(bool /*manual*/, float /*threshold*/, float /*skipTime*/) {}
  virtual void SetInverted(bool /*on*/) {}
};

class TEcgBeatSource : public TBeatSource {
 public:
  explicit TEcgBeatSource(TDeviceOptions options);
  TSourceCapabilities Capabilities() const override;
  bool Open() override { return Device.Open(); }
  void Close() override { Device.Close(); }
  void Drain(std::vector<TSourceItem>& batch) override;
  void SetDetector(bool manual, float threshold, float skipTime) override {
    Device.SetupECG(manual, threshold, skipTime);
  }
  void SetInverted(bool on) override { Device.SetECGInvert(on); }

  TDevice Device;
};

class TPulseBeatSource : public TBeatSource {
 public:
  explicit TPulseBeatSource(TDeviceOptions options);
  TSourceCapabilities Capabilities() const override;
  bool Open() override { return Device.Open(); }
  void Close() override { Device.Close(); }
  // Beats with RR > 0, until the device has nothing more or reports a frame without a beat.
  void Drain(std::vector<TSourceItem>& batch) override;

  TDeviceMini Device;
};

// The source of the configured device model.
std::unique_ptr<TBeatSource> MakeBeatSource(TDeviceModel model, TDeviceOptions options);

}  // namespace velmora
