/*
 * Fills a participant record by asking a caller-supplied reader for each key in kParticipantKeys,
 * and converts the stored height and weight text to numbers on request.
 */
#include "examination/participant_record.h"

namespace velmora {
namespace {

// Blanks around the number are allowed: " 180 " gives 180, while "72.5" or an empty text gives 0.
int WholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

int TParticipantRecord::HeightCm() const {
  return WholeNumber(Height);
}

int TParticipantRecord::WeightKg() const {
  return WholeNumber(Weight);
}

TParticipantRecord ReadParticipantRecord(const std::function<QString(const QString& key)>& value) {
  TParticipantRecord record;
  for (const TParticipantKey& key : kParticipantKeys) {
    record.*key.field = value(QString::fromLatin1(key.name));
  }
  return record;
}

}  // namespace velmora
