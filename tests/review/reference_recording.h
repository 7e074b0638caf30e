#pragma once

// A recording made from the reference ECG (read from the shared data folder, never
// copied): its first `seconds` of the first lead resampled to 500 samples per second in
// µV as prefix + "ECG.bfd", and the automatic detector's beats as prefix + "RR.bfd".

#include <QString>

namespace velmora::test {

bool WriteReferenceRecording(const QString& sharedData, const QString& prefix, double seconds,
                             QString* error);

}  // namespace velmora::test
