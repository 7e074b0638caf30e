#pragma once

#include <QString>

#include "storage/patient_data.h"

namespace velmora {

class TSeanceData : public TDataObject {
 public:
  QString Date;      // "dd-mm-yyyy hh:nn"
  QString Status;    // "1" once a session was recorded
  int DataType = 0;  // 0 monitoring, 1 biofeedback training, 2 game
  // "StartedDataType": the kind of the session started last, in DataType's codes; -1 when
  // none was noted (examinations from before the note, or none started yet). It tells
  // what an interrupted examination was recording.
  int StartedType = -1;
  // Record files ("*.bfd") were in the folder when the payload was read.
  bool HasRecords = false;
};

}  // namespace velmora
