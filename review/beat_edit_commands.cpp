/*
 * Carries out beat edits on the review document in a form that can be undone and redone. The
 * simple commands keep an index and whatever is needed to reverse the edit, and leave the change
 * itself to the document. A correction builds such commands as its children; Qt runs them in order
 * on redo and backwards on undo. The indexes fit only the beat list as it was when the command was
 * first run, so commands must run in stack order. The document is held by reference and must
 * outlive them.
 */
#include "review/beat_edit_commands.h"

#include "review/review_document.h"

namespace velmora {

TExcludeCommand::TExcludeCommand(ReviewDocument& document, int interval, bool excluded)
    : FDocument(document), FInterval(interval), FExcluded(excluded) {}

void TExcludeCommand::redo() {
  FDocument.ApplyExcluded(FInterval, FExcluded);
}
void TExcludeCommand::undo() {
  // Applies the opposite flag rather than a remembered one, so the command should be created only
  // for an interval whose state really changes.
  FDocument.ApplyExcluded(FInterval, !FExcluded);
}

TInsertBeatCommand::TInsertBeatCommand(ReviewDocument& document, int index, const TRRData& beat,
                                       QUndoCommand* parent)
    : QUndoCommand(parent), FDocument(document), FIndex(index), FBeat(beat) {}

void TInsertBeatCommand::redo() {
  FDocument.ApplyInsert(FIndex, FBeat);
}
void TInsertBeatCommand::undo() {
  FDocument.ApplyDelete(FIndex);
}

// Copies the beat while it is still in the document, since undo needs all its fields; the index
// must be valid at this moment.
TDeleteBeatCommand::TDeleteBeatCommand(ReviewDocument& document, int index)
    : FDocument(document),
      FIndex(index),
      FBeat(document.Beats()[static_cast<std::size_t>(index)]) {}

// Takes the beat from the caller because, within a correction, the document has not yet reached
// the state in which this deletion runs.
TDeleteBeatCommand::TDeleteBeatCommand(ReviewDocument& document, int index, const TRRData& beat,
                                       QUndoCommand* parent)
    : QUndoCommand(parent), FDocument(document), FIndex(index), FBeat(beat) {}

void TDeleteBeatCommand::redo() {
  FDocument.ApplyDelete(FIndex);
}
void TDeleteBeatCommand::undo() {
  FDocument.ApplyInsert(FIndex, FBeat);
}

TMoveBeatCommand::TMoveBeatCommand(ReviewDocument& document, int index, double fromMs, double toMs,
                                   QUndoCommand* parent)
    : QUndoCommand(parent), FDocument(document), FIndex(index), FFrom(fromMs), FTo(toMs) {}

void TMoveBeatCommand::redo() {
  FDocument.ApplyMove(FIndex, FTo);
}
void TMoveBeatCommand::undo() {
  FDocument.ApplyMove(FIndex, FFrom);
}

TCorrectArtefactsCommand::TCorrectArtefactsCommand(ReviewDocument& document,
                                                   std::span<const TBeatEdit> edits,
                                                   double correctedPercent, const QString& text)
    : FDocument(document), FPercent(correctedPercent) {
  setText(text);
  // The beats as each edit will find them, so a deletion keeps the beat it takes away.
  TRRList beats = document.Beats();
  for (const TBeatEdit& edit : edits) {
    const int index = static_cast<int>(edit.Beat);
    switch (edit.Kind) {
      case TBeatEditKind::Insert: {
        TRRData beat;
        beat.Rtime = edit.TimeMs;
        // Passing this as parent appends the command to the children and hands over its ownership,
        // so the pointer needs no keeping.
        new TInsertBeatCommand(document, index, beat, this);
        break;
      }
      case TBeatEditKind::Delete:
        // An index past the end of the working list gets no command, as there is no beat to copy
        // for undo.
        if (edit.Beat < beats.size()) {
          new TDeleteBeatCommand(document, index, beats[edit.Beat], this);
        }
        break;
      case TBeatEditKind::Move:
        new TMoveBeatCommand(document, index, edit.FromMs, edit.TimeMs, this);
        break;
    }
    // Advances the working copy by this one edit. If two edits in a row delete beat 5, the second
    // takes what was beat 6 at the start, and its command must keep that beat.
    beats = ApplyBeatEdits(std::move(beats), std::span<const TBeatEdit>(&edit, 1));
  }
}

void TCorrectArtefactsCommand::redo() {
  // The batch spans the child edits and the percentage, so the document treats them as one change.
  FDocument.BeginBatch();
  QUndoCommand::redo();
  // Must be read before the new percentage overwrites it; undo has no other source for the old
  // one, which may be unset.
  FPreviousPercent = FDocument.CorrectedPercent();
  FDocument.SetCorrectedPercent(FPercent);
  FDocument.EndBatch();
}

void TCorrectArtefactsCommand::undo() {
  FDocument.BeginBatch();
  // The children are undone last to first, so each finds the list with the indexes it left behind.
  QUndoCommand::undo();
  FDocument.SetCorrectedPercent(FPreviousPercent);
  FDocument.EndBatch();
}

}  // namespace velmora
