#pragma once

// The undoable beat edits of the review: exclude/include an interval, insert, delete and
// move a beat marker. Each redo/undo changes the document and recalculates. An automatic
// artefact correction is one command whose children are these edits.

#include <QUndoCommand>
#include <optional>
#include <span>

#include "analysis/artefact_correction.h"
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
  TInsertBeatCommand(ReviewDocument& document, int index, const TRRData& beat,
                     QUndoCommand* parent = nullptr);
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
  // Deletes `beat`, which will be at `index` when this runs (inside a correction).
  TDeleteBeatCommand(ReviewDocument& document, int index, const TRRData& beat,
                     QUndoCommand* parent);
  void redo() override;
  void undo() override;

 private:
  ReviewDocument& FDocument;
  int FIndex;
  TRRData FBeat;
};

class TMoveBeatCommand : public QUndoCommand {
 public:
  TMoveBeatCommand(ReviewDocument& document, int index, double fromMs, double toMs,
                   QUndoCommand* parent = nullptr);
  void redo() override;
  void undo() override;

 private:
  ReviewDocument& FDocument;
  int FIndex;
  double FFrom;
  double FTo;
};

// The edits of one automatic artefact correction, in order, as one undo step: its children
// are the insert, delete and move commands above, run as one batch so the analysis runs
// once; it also sets the document's percentage of corrected beats (and undo restores it).
class TCorrectArtefactsCommand : public QUndoCommand {
 public:
  TCorrectArtefactsCommand(ReviewDocument& document, std::span<const TBeatEdit> edits,
                           double correctedPercent, const QString& text);
  void redo() override;
  void undo() override;

 private:
  ReviewDocument& FDocument;
  double FPercent;
  std::optional<double> FPreviousPercent;
};

}  // namespace velmora
