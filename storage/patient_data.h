#pragma once

// Payloads of the participant and examination lists: one object per list node.

#include <QString>

namespace velmora {

class TDataObject {
 public:
  virtual ~TDataObject() = default;

  QString ID;           // the record's folder path, ending with the separator
  QString Caption;      // the text shown
  bool Modify = false;  // the participant card was edited
};

class TPatientData : public TDataObject {};

}  // namespace velmora
