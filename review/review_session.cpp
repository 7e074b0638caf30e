/*
 * Ties the loaded recording to its stored flags and detector settings. Opening reads the flags
 * from the records into the document; recalculating stores the detector values, runs the detection
 * and reopens the recording; saving writes flags and beats separately. The record keys come from
 * the document's examination folder, so what is loaded decides which record is read or written.
 */
#include "review/review_session.h"

#include "examination/detector_settings.h"

namespace velmora {
namespace {

const QString kInverseEcg = QStringLiteral("InverseECG");
QString FlagText(bool on) {
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

TReviewSession::TReviewSession(QObject* parent) : QObject(parent) {}

void TReviewSession::SetDatabase(TDB* db) {
  records_ = TReviewRecords(db);
}

// A closed database or missing record gives an empty optional, which never equals "1", so the flag
// then reads as off.
bool TReviewSession::StoredFlag(const QString& name) const {
  return records_.ExaminationValue(document_.ExaminationFolder(), name) == QStringLiteral("1");
}

void TReviewSession::Open(const QString& prefix) {
  // The folder comes from `prefix` because the document still holds the previous recording here.
  // "A/B/rec" gives "A/B/"; without a slash lastIndexOf() is -1, the folder is empty and the ECG
  // is not inverted.
  const QString folder = prefix.left(prefix.lastIndexOf(QLatin1Char('/')) + 1);
  const bool invert = records_.ExaminationValue(folder, kInverseEcg) == QStringLiteral("1");
  document_.Load(prefix, invert);
  // Must follow Load(): both the folder and the parameter name are taken from the newly loaded
  // document.
  document_.SetIgnoreInvalidRR(StoredFlag(document_.IgnoreInvalidRRParamName()));
}

void TReviewSession::Close() {
  document_.Clear();
}

void TReviewSession::InvertEcg() {
  records_.SetExaminationValue(document_.ExaminationFolder(), kInverseEcg,
                               FlagText(!StoredFlag(kInverseEcg)));
  document_.InvertEcg();
}

TDetectorChoice TReviewSession::StoredDetector() const {
  const QString folder = document_.ExaminationFolder();
  const TDetectorSettings stored = DecodeDetectorSettings([this, &folder](const QString& key) {
    return records_.ParticipantValue(folder, key).value_or(QString());
  });
  TDetectorChoice choice;
  choice.Manual = false;
  choice.Threshold = static_cast<float>(stored.Threshold);
  choice.SkipTime = static_cast<float>(stored.SkipTime);
  return choice;
}

double TReviewSession::ProposedThreshold() const {
  return ProposeManualThreshold(document_.Ecg(), document_.Beats());
}

TBeatRecalculation::TOutcome TReviewSession::RecalculateBeats(
    const std::optional<TDetectorChoice>& choice, QString* error) {
  // A copy, so it stays valid when Open() below replaces the document's contents.
  const QString prefix = document_.Prefix();
  if (!choice || prefix.isEmpty()) {
    return TBeatRecalculation::TOutcome::Cancelled;
  }
  const QString folder = document_.ExaminationFolder();
  TDetectorSettings settings;
  settings.Threshold = choice->Threshold;
  settings.SkipTime = choice->SkipTime;
  // The dialog's choice of detector holds for this recalculation only; the card keeps its own.
  for (const auto& [key, text] : EncodeDetectorSettings(settings)) {
    if (key != QLatin1String(kDetectorManualKey)) {
      records_.SetParticipantValue(folder, key, text);
    }
  }
  TBeatRecalculation recalculation(prefix);
  recalculation.SetConfirmed(true);
  recalculation.SetDetector(choice);
  const TBeatRecalculation::TOutcome outcome = recalculation.Apply(document_.Ecg(), error);
  if (outcome == TBeatRecalculation::TOutcome::Saved) {
    // New beats: the previous edits and the acceptance of their intervals no longer apply.
    Open(prefix);
    // Has to come after Open(), which reads the stored acceptance back into the document. A stored
    // "1" remains in the record until StoreFlags() sees the difference and writes "0".
    document_.SetIgnoreInvalidRR(false);
  }
  return outcome;
}

void TReviewSession::StoreFlags() {
  if (!records_.IsOpen() || document_.Prefix().isEmpty()) {
    return;
  }
  const QString name = document_.IgnoreInvalidRRParamName();
  // A flag that was never stored reads as false, so an unaccepted recording causes no write.
  if (StoredFlag(name) != document_.IgnoreInvalidRR()) {
    records_.SetExaminationValue(document_.ExaminationFolder(), name,
                                 FlagText(document_.IgnoreInvalidRR()));
  }
}

bool TReviewSession::SaveBeats(QString* error) {
  if (!document_.IsModified()) {
    return true;
  }
  return document_.Save(records_.OwnerName(document_.Prefix()), error);
}

}  // namespace velmora
