#pragma once

// The participant whose card is shown, without widgets: the values typed into the card,
// whether they are still unsaved, the typed values of cards that could not be written
// (kept so that nothing typed is lost), and the saved record it publishes. The card shows
// what this holds; the review, the reports and the exports read only the saved record.

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

#include "app/patient_database.h"
#include "examination/participant_record.h"

namespace velmora {

class TParticipantEditor : public QObject {
  Q_OBJECT

 public:
  explicit TParticipantEditor(TPatientDatabase& db, QObject* parent = nullptr);

  // Shows the participant `id` (empty: none) and returns the values the card shows: the
  // ones typed earlier and not written, else the saved record. Unsaved edits of the
  // participant shown before must have been saved or forgotten first.
  std::optional<TParticipantRecord> Open(const QString& id);
  const QString& ID() const { return id_; }
  // The card was edited by the operator; `typed` is everything it shows now.
  void Edit(const TParticipantRecord& typed);
  bool Dirty() const { return dirty_; }
  // Writes the typed values when there are unsaved edits; none when there were none. A
  // new identifier renames the folder (Renamed). When the write fails the values stay
  // typed and dirty, also for the next Open of the participant.
  std::optional<TSaveOutcome> Save();
  // The participant was deleted: what was typed goes with him.
  void Forget(const QString& id);
  // The saved record of the participant shown; none when none is shown.
  const std::optional<TParticipantRecord>& Saved() const { return saved_; }

 signals:
  void DirtyChanged(bool dirty);
  void Renamed(const QString& oldID, const QString& newID);
  // The saved record changed: another participant, or a card written.
  void Published();

 private:
  void SetDirty(bool dirty);
  void Publish(const std::optional<TParticipantRecord>& saved);

  TPatientDatabase& db_;
  QString id_;
  TParticipantRecord typed_;
  bool dirty_ = false;
  std::optional<TParticipantRecord> saved_;
  QHash<QString, TParticipantRecord> unsaved_;
};

}  // namespace velmora
