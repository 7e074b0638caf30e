/*
 * Turns the first lead of a WFDB record into a recording the review can open. The samples go from
 * raw units to microvolts, to 500 per second, and through a moving mean that takes out the
 * baseline. The result is written to "ECG.bfd" and kept in memory, where the beat detector reads
 * it to make "RR.bfd". The first step that fails ends the work with false and a message in *error,
 * which must not be null.
 */
#include "reference_recording.h"
#include "platform/saved_file.h"

#include <QFile>
#include <algorithm>

#include "../acquisition/wfdb_record.h"
#include "acquisition/record_file.h"
#include "review/beat_detection.h"
#include "review/recording_files.h"

namespace velmora::test {

bool WriteReferenceRecording(const QString& sharedData, const QString& prefix, double seconds,
                             QString* error) {
  const std::string base = (sharedData + QStringLiteral("/mitdb/100")).toStdString();
  WfdbHeader header;
  std::string why;
  std::vector<std::vector<int>> samples;
  // The header must be read first, as it tells how to read the samples.
  if (!ReadWfdbHeader(base + ".hea", header, why) ||
      !ReadFormat212(base + ".dat", header, samples, why)) {
    *error = QString::fromStdString(why);
    return false;
  }
  const WfdbSignal& lead = header.channels[0];
  const auto count = std::min<std::size_t>(samples[0].size(),
                                           static_cast<std::size_t>(seconds * header.frequency));
  std::vector<double> microvolts(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The gain is in units per millivolt: with baseline 1024 and gain 200, a sample of 1224
    // becomes 1000 µV.
    microvolts[i] = (samples[0][i] - lead.baseline) * 1000.0 / lead.gain;
  }
  std::vector<double> resampled = Resample(microvolts, header.frequency, 500);
  // The recorder's chain removes the baseline; a centred one-second mean does it here.
  {
    const std::size_t half = 250;
    std::vector<double> prefixSum(resampled.size() + 1, 0.0);
    for (std::size_t i = 0; i < resampled.size(); ++i) {
      prefixSum[i + 1] = prefixSum[i] + resampled[i];
    }
    std::vector<double> centred(resampled.size());
    for (std::size_t i = 0; i < resampled.size(); ++i) {
      // The window is cut at the ends: sample 0 averages 251 values, a middle one 501. The
      // comparison comes before the subtraction because unsigned indices would wrap below zero.
      const std::size_t a = i > half ? i - half : 0;
      const std::size_t b = std::min(resampled.size(), i + half + 1);
      centred[i] = resampled[i] - (prefixSum[b] - prefixSum[a]) / static_cast<double>(b - a);
    }
    resampled.swap(centred);
  }
  TEcgSamples ecg;
  const int handle = CreateRecordFile(prefix, QStringLiteral("ECG"), QStringLiteral("Reference"));
  if (handle == kInvalidRecordHandle) {
    *error = QStringLiteral("cannot create ECG.bfd");
    return false;
  }
  for (std::size_t i = 0; i < resampled.size(); ++i) {
    const double t = static_cast<double>(i) / 500.0;
    WriteRecord(handle, static_cast<float>(t), static_cast<float>(resampled[i]));
    ecg.Time.push_back(static_cast<float>(t));
    ecg.Value.push_back(static_cast<float>(resampled[i]));
  }
  CloseRecordFile(handle);
  return SaveWholeFile(prefix + QStringLiteral("RR.bfd"), DetectBeatFile(ecg, {}), error);
}

}  // namespace velmora::test
