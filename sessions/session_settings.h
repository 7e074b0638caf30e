#pragma once

// The session windows' chart scales and detector parameters, kept as named values of
// the participant's record ("Training.*"): written with "." as decimal separator; a
// missing or unreadable value reads as its default. Nothing is saved implicitly.

#include <QString>

#include "examination/detector_settings.h"

namespace velmora {

class TDBCustomObject;

struct TSessionSettings {
  double ScaleMinimum = -800;  // "Training.Scale.Minimum", uV
  double ScaleMaximum = 800;   // "Training.Scale.Maximum", uV
  double ScaleTime = 5;        // "Training.Scale.Time", s
  double ScaleTime2 = 30;      // "Training.Scale.Time2", s (training RR chart)
  // The detector keys "Training.Algorithm.*", read and written by their one codec.
  bool AlgorithmManual = false;
  double AlgorithmThreshold = kDefaultDetectorThreshold;  // uV
  double AlgorithmSkipTime = kDefaultDetectorSkipTime;    // ms
  double RRMinimum = 300;   // "Training.Scale.RR.Minimum", ms (pulse sensor)
  double RRMaximum = 1500;  // "Training.Scale.RR.Maximum", ms (pulse sensor)
};

// The groups of keys a window uses.
enum TSettingsKeys : unsigned {
  kEcgScaleKeys = 1,   // Scale.Minimum, Scale.Maximum, Scale.Time
  kRRTimeKey = 2,      // Scale.Time2
  kAlgorithmKeys = 4,  // Algorithm.Manual, .Threshold, .SkipTime
  kRRScaleKeys = 8,    // Scale.RR.Minimum, Scale.RR.Maximum
};

// The values of `participant` (null: all defaults).
TSessionSettings LoadSessionSettings(const TDBCustomObject* participant);
// Writes the keys of `groups` and saves the record; false when it was not saved.
bool SaveSessionSettings(TDBCustomObject* participant, const TSessionSettings& settings,
                         unsigned groups);

}  // namespace velmora
