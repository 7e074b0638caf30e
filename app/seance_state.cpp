/*
 * Places an examination as new, interrupted or completed and derives the data types to offer,
 * store and show from that. A recorded status outranks record files, which count only without it.
 * Only HasRecordFiles looks at the disk; the others rely on the payload's fields.
 */
#include "app/seance_state.h"

#include <QDir>

#include "examination/examination_layout.h"
#include "examination/examination_status.h"

namespace velmora {

// The empty check comes first because QDir("") means the current directory.
bool HasRecordFiles(const QString& folder) {
  return !folder.isEmpty() && !QDir(folder)
                                   .entryList({QLatin1String(kRecordFilePattern)},
                                              QDir::Files | QDir::Hidden | QDir::System)
                                   .isEmpty();
}

TSeanceState SeanceStateOf(const TSeanceData& seance) {
  if (ExaminationStatusOf(seance.Status) == TExaminationStatus::Recorded) {
    return TSeanceState::Completed;
  }
  return seance.HasRecords ? TSeanceState::Interrupted : TSeanceState::New;
}

// A negative StartedType means no known kind, while 0 is a real one.
int RestartDataType(const TSeanceData& seance) {
  if (seance.StartedType >= 0) {
    return seance.StartedType;
  }
  return SeanceStateOf(seance) == TSeanceState::New ? 1 : -1;
}

int CompletedDataType(const TSeanceData& seance) {
  return seance.StartedType >= 0 ? seance.StartedType : 0;
}

int ShownDataType(const TSeanceData& seance) {
  return SeanceStateOf(seance) == TSeanceState::Interrupted ? CompletedDataType(seance)
                                                            : seance.DataType;
}

}  // namespace velmora
