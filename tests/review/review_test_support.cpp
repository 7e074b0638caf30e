/*
 * Builds recordings for the review tests through the program's own record writer, so the readers
 * under test meet genuine files. Beat times and ECG samples are first collected as (time, value)
 * pairs, and WriteBfd then turns them into one file. Times go in as seconds, while intervals stay
 * in milliseconds.
 */
#include "review_test_support.h"

#include <cmath>
#include <stdexcept>

#include "acquisition/record_file.h"

namespace velmora::test {

void WriteBfd(const QString& prefix, const QString& stem,
              const std::vector<std::pair<float, float>>& pairs) {
  const int handle = CreateRecordFile(prefix, stem, QStringLiteral("Test"));
  // A recording that cannot be created ends the test here with an exception, not later with a
  // puzzling empty result.
  if (handle == kInvalidRecordHandle) {
    throw std::runtime_error("cannot create record file");
  }
  for (const auto& [time, value] : pairs) {
    WriteRecord(handle, time, value);
  }
  CloseRecordFile(handle);
}

void WriteBeats(const QString& prefix, const std::vector<double>& timesMs) {
  std::vector<std::pair<float, float>> pairs;
  for (std::size_t i = 0; i < timesMs.size(); ++i) {
    // The first beat has no predecessor and gets 0. Beats at 500 and 1300 ms become (0.5, 0) and
    // (1.3, 800).
    const double rr = i == 0 ? 0.0 : timesMs[i] - timesMs[i - 1];
    pairs.emplace_back(static_cast<float>(timesMs[i] / 1000.0), static_cast<float>(rr));
  }
  WriteBfd(prefix, QStringLiteral("RR"), pairs);
}

std::vector<double> BeatTimes(const std::vector<double>& intervalsMs, double startMs) {
  // The result has one entry more than the intervals: {800, 1100} from 300 gives 300, 1100, 2200.
  std::vector<double> times{startMs};
  for (double interval : intervalsMs) {
    times.push_back(times.back() + interval);
  }
  return times;
}

void WriteSyntheticEcg(const QString& prefix, double seconds, double intervalMs, double amplitude) {
  std::vector<std::pair<float, float>> pairs;
  const int count = static_cast<int>(seconds * 500);
  pairs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t = i / 500.0;
    // With 800 ms intervals the phase runs from -300 to just under 500, so R waves fall at 0.3 s,
    // 1.1 s and so on. Beats from BeatTimes(..., 300) lie exactly on them.
    const double phase = std::fmod(t * 1000.0, intervalMs) - 300.0;  // R at 300 ms into each beat
    auto wave = [&](double centre, double width, double height) {
      const double d = (phase - centre) / width;
      return height * std::exp(-d * d);
    };
    const double v = wave(0, 8, amplitude) + wave(-160, 25, 0.12 * amplitude) +
                     wave(250, 45, 0.25 * amplitude) - wave(20, 10, 0.15 * amplitude);
    pairs.emplace_back(static_cast<float>(t), static_cast<float>(v));
  }
  WriteBfd(prefix, QStringLiteral("ECG"), pairs);
}

}  // namespace velmora::test
