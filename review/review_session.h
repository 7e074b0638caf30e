#pragma once

// `TReviewSession`: the review of one recording without widgets. It owns the document and
// what the review stores with the examination: the ECG inversion ("InverseECG"), the
// acceptance of suspicious intervals ("…IgnoreInvalidRR"), the participant's detector
// settings; and the use cases that change the files: recalculating the beats and saving
// the edits. The frame asks the operator and calls these; the tabs observe the document.

#include <QObject>
#include <QString>
#include <optional>

#include "review/beat_detection.h"
#include "review/beat_recalculation.h"
#include "review/review_document.h"
#include "review/review_records.h"

namespace velmora {

class TDB;

class TReviewSession : public QObject {
  Q_OBJECT

 public:
  explicit TReviewSession(QObject* parent = nullptr);

  // Where the flags and settings are kept; without a database nothing is stored.
  void SetDatabase(TDB* db);

  ReviewDocument& Document() { return document_; }
  const ReviewDocument& Document() const { return document_; }

  // Loads the recording of `prefix` ("" clears) as the examination stores it: the ECG
  // inverted when "InverseECG" is "1", the suspicious intervals accepted when its
  // "…IgnoreInvalidRR" is "1".
  void Open(const QString& prefix);
  void Close();

  // Leaving the beats should warn: suspicious intervals that were not accepted.
  bool ArtefactWarningDue() const { return !document_.IgnoreInvalidRR() && document_.InvalidRR(); }
  // The operator accepts them as they are (stored with the next save).
  void AcceptArtefacts() { document_.SetIgnoreInvalidRR(true); }

  // Flips the examination's "InverseECG" and the ECG in the document.
  void InvertEcg();

  // What the detector dialog starts from: the automatic detector with the participant's
  // stored threshold and skip time (100 µV and 400 ms when missing or unreadable).
  TDetectorChoice StoredDetector() const;
  // A manual threshold from this recording's own R waves (0: none can be proposed).
  double ProposedThreshold() const;

  // Replaces the beats with those `choice` detects in the ECG. Without a choice (the
  // operator cancelled) nothing changes: no file, no setting, no edit. With one, the
  // threshold and skip time are stored with the participant, the new beats saved (none
  // excluded) and the recording reopened without edits or acceptance: Saved; Failed with
  // `error` when the files could not be written (the old ones and the edits are kept).
  TBeatRecalculation::TOutcome RecalculateBeats(const std::optional<TDetectorChoice>& choice,
                                                QString* error);

  // Stores the acceptance of suspicious intervals when it differs from the stored one.
  void StoreFlags();
  // Writes the edited beats, when there are edits, with the owner's name in the header.
  // False with `error` when writing failed; the edits then stay pending.
  bool SaveBeats(QString* error);

 private:
  bool StoredFlag(const QString& name) const;

  ReviewDocument document_;
  TReviewRecords records_{nullptr};
};

}  // namespace velmora
