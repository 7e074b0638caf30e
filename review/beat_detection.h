#pragma once

// Recalculating the beats of a recording from its ECG, and a threshold proposal for the
// manual detector taken from the recording's own R waves.

#include <QByteArray>
#include <vector>

#include "acquisition/record_codec.h"
#include "analysis/rr_data.h"
#include "examination/detector_settings.h"
#include "review/recording_files.h"

namespace velmora {

struct TDetectorChoice {
  bool Manual = false;  // the threshold detector instead of the automatic one
  float Threshold = static_cast<float>(kDefaultDetectorThreshold);  // µV (manual)
  float SkipTime = static_cast<float>(kDefaultDetectorSkipTime);    // ms (manual)
};

// Feeds every sample in order to the chosen detector (500 samples per second) and returns
// the records of the new "RR.bfd": per beat the R-wave time in s and the detector's value.
std::vector<TRecordPair> DetectBeatRecords(const TEcgSamples& ecg, const TDetectorChoice& choice);

// The bytes of an "RR.bfd" of DetectBeatRecords (header with the fixed name "Ziveduzud").
QByteArray DetectBeatFile(const TEcgSamples& ecg, const TDetectorChoice& choice);

// About 40 % of the median R-wave drop (the peak near each beat down to the lowest value
// within 80 ms after it), the drop the manual detector looks for; 0 without beats or ECG.
double ProposeManualThreshold(const TEcgSamples& ecg, const TRRList& beats);

}  // namespace velmora
