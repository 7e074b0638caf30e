/*
 * Keeps the typed values apart from the saved record and signals when the dirty state or the
 * record changes. Values whose write failed wait in a table under the participant's ID until a
 * later save succeeds or they are forgotten. State is updated before its signal goes out, so a
 * listener that asks back gets the new values.
 */
#include "app/participant_editor.h"

namespace velmora {

TParticipantEditor::TParticipantEditor(TPatientDatabase& db, QObject* parent)
    : QObject(parent), db_(db) {}

std::optional<TParticipantRecord> TParticipantEditor::Open(const QString& id) {
  id_ = id;
  const std::optional<TParticipantRecord> saved = db_.ReadCard(id);
  std::optional<TParticipantRecord> shown = saved;
  const auto kept = unsaved_.constFind(id);
  // Kept values count only while the participant still has a saved record.
  const bool dirty = saved && kept != unsaved_.constEnd();
  if (dirty) {
    shown = *kept;  // typed earlier and not written yet
  }
  typed_ = shown.value_or(TParticipantRecord{});
  SetDirty(dirty);
  Publish(saved);
  return shown;
}

void TParticipantEditor::Edit(const TParticipantRecord& typed) {
  if (!saved_) {
    return;  // no participant: nothing to keep the values in
  }
  typed_ = typed;
  SetDirty(true);
}

std::optional<TSaveOutcome> TParticipantEditor::Save() {
  if (!dirty_) {
    return std::nullopt;
  }
  const QString oldID = id_;
  const TSaveOutcome out = db_.SaveCard(oldID, typed_);
  if (!out.Found) {
    SetDirty(false);  // the record is gone: nothing to keep it in
    return out;
  }
  id_ = out.ID;
  // The folder can be renamed even though the write then fails, so the new ID is announced before
  // Written is checked.
  if (out.ID.compare(oldID, Qt::CaseInsensitive) != 0) {
    unsaved_.remove(oldID);
    emit Renamed(oldID, out.ID);
  }
  if (!out.Written) {
    // Filed under the new ID, where the next Open will look; the dirty state stays set.
    unsaved_.insert(out.ID, typed_);
    return out;
  }
  unsaved_.remove(oldID);
  unsaved_.remove(out.ID);
  SetDirty(false);
  // Read back from the database, so that listeners get what was stored, not what was typed.
  Publish(db_.ReadCard(out.ID));
  return out;
}

void TParticipantEditor::Forget(const QString& id) {
  unsaved_.remove(id);
  if (id.compare(id_, Qt::CaseInsensitive) == 0) {
    SetDirty(false);
  }
}

void TParticipantEditor::SetDirty(bool dirty) {
  if (dirty_ != dirty) {
    dirty_ = dirty;
    emit DirtyChanged(dirty);
  }
}

void TParticipantEditor::Publish(const std::optional<TParticipantRecord>& saved) {
  if (saved_ != saved) {
    saved_ = saved;
    emit Published();
  }
}

}  // namespace velmora
