/*
 * Converts between a participant's stored text values and the numbers the session windows work
 * with. Loading begins with a default-built structure and replaces what the record can supply;
 * saving writes the chosen groups of keys and then updates the record once.
 */
#include "sessions/session_settings.h"

#include "examination/detector_settings.h"
#include "storage/db_object.h"

namespace velmora {
namespace {

double ReadNumber(const TDBCustomObject* participant, const char* key, double def) {
  if (!participant) {
    return def;
  }
  return ParseSettingNumber(participant->GetValue(QLatin1String(key)), def);
}

}  // namespace

TSessionSettings LoadSessionSettings(const TDBCustomObject* participant) {
  TSessionSettings s;
  // The field's own initial value is passed as the fallback, so the defaults stand in one place,
  // the structure. Without a stored minimum, for example, ScaleMinimum stays -800.
  s.ScaleMinimum = ReadNumber(participant, "Training.Scale.Minimum", s.ScaleMinimum);
  s.ScaleMaximum = ReadNumber(participant, "Training.Scale.Maximum", s.ScaleMaximum);
  s.ScaleTime = ReadNumber(participant, "Training.Scale.Time", s.ScaleTime);
  s.ScaleTime2 = ReadNumber(participant, "Training.Scale.Time2", s.ScaleTime2);
  const TDetectorSettings detector = DecodeDetectorSettings([participant](const QString& key) {
    // Without a participant the decoder gets an empty text for each key it asks for.
    return participant ? participant->GetValue(key) : QString();
  });
  s.AlgorithmManual = detector.Manual;
  s.AlgorithmThreshold = detector.Threshold;
  s.AlgorithmSkipTime = detector.SkipTime;
  s.RRMinimum = ReadNumber(participant, "Training.Scale.RR.Minimum", s.RRMinimum);
  s.RRMaximum = ReadNumber(participant, "Training.Scale.RR.Maximum", s.RRMaximum);
  return s;
}

// `groups` is a bit mask of TSettingsKeys: 5, which is kEcgScaleKeys | kAlgorithmKeys, writes the
// ECG scale and the detector keys and leaves Time2 and the RR scale as stored.
bool SaveSessionSettings(TDBCustomObject* participant, const TSessionSettings& s, unsigned groups) {
  if (!participant) {
    return false;
  }
  auto set = [participant](const char* key, const QString& value) {
    participant->SetValue(QLatin1String(key), value);
  };
  if (groups & kEcgScaleKeys) {
    set("Training.Scale.Minimum", StoredSettingNumber(s.ScaleMinimum));
    set("Training.Scale.Maximum", StoredSettingNumber(s.ScaleMaximum));
    set("Training.Scale.Time", StoredSettingNumber(s.ScaleTime));
  }
  if (groups & kRRTimeKey) {
    set("Training.Scale.Time2", StoredSettingNumber(s.ScaleTime2));
  }
  if (groups & kAlgorithmKeys) {
    // The values are given by position, so their order has to match the members of
    // TDetectorSettings.
    const TDetectorSettings detector{s.AlgorithmManual, s.AlgorithmThreshold, s.AlgorithmSkipTime};
    for (const auto& [key, text] : EncodeDetectorSettings(detector)) {
      participant->SetValue(key, text);
    }
  }
  if (groups & kRRScaleKeys) {
    set("Training.Scale.RR.Minimum", StoredSettingNumber(s.RRMinimum));
    set("Training.Scale.RR.Maximum", StoredSettingNumber(s.RRMaximum));
  }
  return participant->Update();
}

}  // namespace velmora
