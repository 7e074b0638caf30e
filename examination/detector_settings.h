#pragma once

// The beat detector a participant's ECG sessions and recalculations use, as stored among
// the participant's keys: "Training.Algorithm.Manual" ("1": the threshold detector instead
// of the automatic one), ".Threshold" (µV) and ".SkipTime" (ms). The one codec of those
// keys; the sessions and the review's recalculation read and write them through it.

#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <utility>

namespace velmora {

// The threshold detector's defaults, as the command-line ECG tool documents them.
inline constexpr double kDefaultDetectorThreshold = 100;  // µV
inline constexpr double kDefaultDetectorSkipTime = 400;   // ms

inline constexpr char kDetectorManualKey[] = "Training.Algorithm.Manual";
inline constexpr char kDetectorThresholdKey[] = "Training.Algorithm.Threshold";
inline constexpr char kDetectorSkipTimeKey[] = "Training.Algorithm.SkipTime";

struct TDetectorSettings {
  bool Manual = false;
  double Threshold = kDefaultDetectorThreshold;
  double SkipTime = kDefaultDetectorSkipTime;

  bool operator==(const TDetectorSettings&) const = default;
};

// A stored key's text, or a null string when the key is not there.
using TSettingLookup = std::function<QString(const QString& key)>;

// The settings the keys hold. A number that is missing or cannot be read (blanks around it
// are ignored; "." or "," separates the decimals) keeps its default; Manual is on only
// for "1".
TDetectorSettings DecodeDetectorSettings(const TSettingLookup& valueOf);

// The three keys with their texts as they are stored (numbers without trailing zeros).
std::array<std::pair<QString, QString>, 3> EncodeDetectorSettings(const TDetectorSettings& s);

// A number as the participant's keys store it: fixed point, at most six decimals, without
// trailing zeros ("100", "0.5").
QString StoredSettingNumber(double value);

// A stored number as DecodeDetectorSettings reads it; `fallback` when it cannot be read.
double ParseSettingNumber(const QString& text, double fallback);

}  // namespace velmora
