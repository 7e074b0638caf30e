#pragma once

// Recordings planted in a temporary folder for the review tests.

#include <QString>
#include <vector>

namespace velmora::test {

// Writes prefix + stem + ".bfd" with the given (time, value) pairs through the record
// file writer.
void WriteBfd(const QString& prefix, const QString& stem,
              const std::vector<std::pair<float, float>>& pairs);

// "RR.bfd" with beats at the given times (ms); the value column holds the interval
// ending at each beat, as a session writes it.
void WriteBeats(const QString& prefix, const std::vector<double>& timesMs);

// Beat times (ms) for a series of intervals, the first beat at `startMs`.
std::vector<double> BeatTimes(const std::vector<double>& intervalsMs, double startMs = 500);

// "ECG.bfd" with `seconds` of a synthetic ECG at 500 samples per second: a sharp R wave
// of `amplitude` µV every `intervalMs` ms plus small P and T waves.
void WriteSyntheticEcg(const QString& prefix, double seconds, double intervalMs,
                       double amplitude = 1000);

}  // namespace velmora::test
