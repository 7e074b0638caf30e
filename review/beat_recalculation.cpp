/*
 * Runs a confirmed recalculation by detecting beats in the ECG and saving them under the
 * recording's prefix.
 */
#include "review/beat_recalculation.h"

#include "examination/recording_beats.h"

namespace velmora {

TBeatRecalculation::TOutcome TBeatRecalculation::Apply(const TEcgSamples& ecg,
                                                       QString* error) const {
  // Passing this check also guarantees that FChoice holds a value for the dereference below.
  if (!Proceeds()) {
    return TOutcome::Cancelled;
  }
  const std::vector<TRecordPair> records = DetectBeatRecords(ecg, *FChoice);
  return SaveBeatRecords(FPrefix, records, QString::fromLatin1(kRecalculatedOwnerName), error)
             ? TOutcome::Saved
             : TOutcome::Failed;
}

}  // namespace velmora
