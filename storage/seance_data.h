#pragma once

#include <QString>

#include "storage/patient_data.h"

namespace velmora {

class TSeanceData : public TDataObject {
 public:
  QString Date;      // "dd-mm-yyyy hh:nn"
  QString Status;    // "1" once a session was recorded
  int DataType = 0;  // 0 monitoring, 1 biofeedback training, 2 game
};

}  // namespace velmora
