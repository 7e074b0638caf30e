#pragma once

// Where an examination stands, from its record and its folder: new (nothing recorded),
// interrupted (record files but no "Status": the program or the machine stopped during
// a session, and the files hold every record written up to then), or completed. An
// interrupted examination is shown with its results, as far as they go, and can be
// marked completed or started again with the kind of session it was recording.

#include <QString>

#include "storage/seance_data.h"

namespace velmora {

enum class TSeanceState { New, Interrupted, Completed };

// Any record file ("*.bfd") in the examination folder.
bool HasRecordFiles(const QString& folder);

// From the payload's Status and HasRecords.
TSeanceState SeanceStateOf(const TSeanceData& seance);

// The kind (DataType's codes) a new start offers: the kind started last; -1 when it is
// not known (the operator chooses). A new examination without a note starts a
// biofeedback training, as its start button always did.
int RestartDataType(const TSeanceData& seance);

// The DataType stored when an interrupted examination is marked completed: the kind that
// was recording, or 0 (what a missing DataType reads as) when it is not known.
int CompletedDataType(const TSeanceData& seance);

// The DataType the results column draws its buttons with: the stored one once completed,
// the started one while interrupted.
int ShownDataType(const TSeanceData& seance);

}  // namespace velmora
