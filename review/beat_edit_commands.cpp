#include "review/beat_edit_commands.h"

#include "review/review_document.h"

namespace velmora {

TExcludeCommand::TExcludeCommand(ReviewDocument& document, int interval, bool excluded)
    : FDocument(document), FInterval(interval), FExcluded(excluded) {}

void TExcludeCommand::redo() {
  FDocument.ApplyExcluded(FInterval, FExcluded);
}
void TExcludeCommand::undo() {
  FDocument.ApplyExcluded(FInterval, !FExcluded);
}

TInsertBeatCommand::TInsertBeatCommand(ReviewDocument& document, int index, const TRRData& beat)
    : FDocument(document), FIndex(index), FBeat(beat) {}

void TInsertBeatCommand::redo() {
  FDocument.ApplyInsert(FIndex, FBeat);
}
void TInsertBeatCommand::undo() {
  FDocument.ApplyDelete(FIndex);
}

TDeleteBeatCommand::TDeleteBeatCommand(ReviewDocument& document, int index)
    : FDocument(document),
      FIndex(index),
      FBeat(document.Beats()[static_cast<std::size_t>(index)]) {}

void TDeleteBeatCommand::redo() {
  FDocument.ApplyDelete(FIndex);
}
void TDeleteBeatCommand::undo() {
  FDocument.ApplyInsert(FIndex, FBeat);
}

TMoveBeatCommand::TMoveBeatCommand(ReviewDocument& document, int index, double fromMs, double toMs)
    : FDocument(document), FIndex(index), FFrom(fromMs), FTo(toMs) {}

void TMoveBeatCommand::redo() {
  FDocument.ApplyMove(FIndex, FTo);
}
void TMoveBeatCommand::undo() {
  FDocument.ApplyMove(FIndex, FFrom);
}

}  // namespace velmora
