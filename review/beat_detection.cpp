/*
 * Turns ECG samples into beat records with one of two detectors, and estimates a threshold for the
 * manual one from beats already known. The samples go through a fresh detector in order, and a
 * record is added whenever it reports a pulse. The file variant encodes those same records into
 * bytes. The threshold estimate is independent of detection: it measures the ECG around the given
 * beats.
 */
#include "review/beat_detection.h"

#include <algorithm>

#include "acquisition/pulse_finder.h"
#include "acquisition/pulse_finder2.h"
#include "acquisition/record_file.h"

namespace velmora {

std::vector<TRecordPair> DetectBeatRecords(const TEcgSamples& ecg, const TDetectorChoice& choice) {
  std::vector<TRecordPair> out;
  // Stops at the shorter array, so a time without a value, or the reverse, is ignored.
  const std::size_t n = std::min(ecg.Time.size(), ecg.Value.size());
  if (choice.Manual) {
    TPulseFinder finder(500, 0.08f);
    finder.ECGThreshold = choice.Threshold;
    finder.ECGSkipTime = choice.SkipTime;
    // Starts the pulse time one skip time before zero, so a skip period counted from it has
    // already run out at time zero.
    finder.PulseTime = -choice.SkipTime;
    for (std::size_t i = 0; i < n; ++i) {
      // Sample times are in seconds and the detector is fed milliseconds; the pulse time is
      // divided by 1000 again for the record.
      if (finder.Put(static_cast<float>(ecg.Value[i]), static_cast<float>(ecg.Time[i] * 1000.0))) {
        out.push_back({finder.PulseTime / 1000.0f, finder.PulseValue});
      }
    }
  } else {
    TPulseFinder2 finder(500);
    for (std::size_t i = 0; i < n; ++i) {
      if (finder.Put(static_cast<float>(ecg.Value[i]), static_cast<float>(ecg.Time[i] * 1000.0))) {
        out.push_back({finder.R_Time / 1000.0f, finder.R_Value});
      }
    }
  }
  return out;
}

QByteArray DetectBeatFile(const TEcgSamples& ecg, const TDetectorChoice& choice) {
  const std::string bytes =
      EncodeRecordFile(kRecalculatedOwnerName, DetectBeatRecords(ecg, choice));
  // The length is passed explicitly because the encoded bytes may contain zeros, at which a plain
  // C string would end.
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

double ProposeManualThreshold(const TEcgSamples& ecg, const TRRList& beats) {
  std::vector<double> drops;
  const auto& t = ecg.Time;
  for (const TRRData& beat : beats) {
    const double at = static_cast<double>(beat.Rtime) / 1000.0;
    // The binary searches need ascending sample times. Each search starts where the previous one
    // ended, so the peak window (40 ms either side of the beat) and the drop window (up to 120 ms
    // after the beat) stay in order even at the end of the recording.
    auto from = std::lower_bound(t.begin(), t.end(), at - 0.04);
    auto peakEnd = std::lower_bound(from, t.end(), at + 0.04);
    auto dropEnd = std::lower_bound(peakEnd, t.end(), at + 0.12);
    // No sample lies near this beat, for example when the ECG ends before it; it must not count as
    // a zero drop.
    if (from == peakEnd) {
      continue;
    }
    const auto i0 = static_cast<std::size_t>(from - t.begin());
    const auto i1 = static_cast<std::size_t>(peakEnd - t.begin());
    const auto i2 = static_cast<std::size_t>(dropEnd - t.begin());
    std::size_t peak = i0;
    for (std::size_t i = i0; i < i1; ++i) {
      if (ecg.Value[i] > ecg.Value[peak]) {
        peak = i;
      }
    }
    // Starting from the peak itself means the drop cannot be negative.
    double low = ecg.Value[peak];
    for (std::size_t i = peak; i < i2; ++i) {
      low = std::min(low, ecg.Value[i]);
    }
    drops.push_back(ecg.Value[peak] - low);
  }
  if (drops.empty()) {
    return 0;
  }
  // Puts the median in place without a full sort; an even count takes the upper of the two middle
  // values. Drops of 900, 1200 and 1000 give a median of 1000 and a proposal of 400.
  std::nth_element(drops.begin(), drops.begin() + static_cast<std::ptrdiff_t>(drops.size() / 2),
                   drops.end());
  return 0.4 * drops[drops.size() / 2];
}

}  // namespace velmora
