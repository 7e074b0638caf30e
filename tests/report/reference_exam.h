#pragma once

// Examinations made from the reference ECG (read from the shared data folder, never
// copied): a participant folder with "Info.txt" and one examination folder whose
// sessions are consecutive stretches of the record, as the recorder would have written
// them (ECG at 500 samples per second in µV, beats at the annotated R waves).

#include <QString>

namespace velmora::test {

struct ReferenceExam {
  QString ParticipantFolder;  // with "/"
  QString ExamFolder;         // with "/"
};

// Writes `sessions` sessions of `seconds` each (session 1 under the folder itself, the
// others under "N_"). False with `error` when the reference data cannot be read.
bool MakeReferenceExam(const QString& root, int sessions, double seconds, ReferenceExam* exam,
                       QString* error);

}  // namespace velmora::test
