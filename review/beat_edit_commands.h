#pragma once

// The undoable beat edits of the review: exclude/include an interval, insert, delete and
// move a beat marker. Each redo/undo changes the document and recalculates.

#include <QUndoCommand>

#include "analysis/rr_data.h"

namespace velmora {

class ReviewDocument;

class TExcludeCommand : public QUndoCommand {
 public:
  TExcludeCommand(ReviewDocument& document, int interval, bool excluded);
  void redo() override;
  void undo() override;

 private:
  ReviewDocument& FDocument;
  int FInterval;
  bool FExcluded;
};

class TInsertBeatCommand : public QUndoCommand {
 public:
  TInsertBeatCommand(ReviewDocument& document, int index, const TRRData& beat);
  void redo() override;
  void undo() override;

 private:
  ReviewDocument& FDocument;
  int FIndex;
  TRRData FBeat;
};

class TDeleteBeatCommand : public QUndoCommand {
 public:
  TDeleteBeatCommand(ReviewDocument& document, int index);
  void redo() override;
  void undo() override;

 private:
  ReviewDocument& FDocument;
  int FIndex;
  TRRData FBeat;
};

class TMoveBeatCommand : public QUndoCommand {
 public:
  TMoveBeatCommand(ReviewDocument& document, int index, double fromMs, double toMs);
  void redo() override;
  void undo() override;

 private:
  ReviewDocument& FDocument;
  int FIndex;
  double FFrom;
  double FTo;
};

}  // namespace velmora
