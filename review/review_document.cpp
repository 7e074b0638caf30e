/*
 * Holds one recording and keeps its beats, analysis result and state flags in step while the beats
 * are edited. The public edit methods check their arguments and push an undo command; the Apply
 * methods change the list, mark the document edited and recalculate, unless a batch is open.
 * Recalculate is the one place that refreshes the result and spectrum and emits changed().
 * Dragging goes around the undo stack until FinishMove records it.
 */
#include "review/review_document.h"

#include <algorithm>
#include <cmath>

#include "analysis/hrv_indices.h"
#include "analysis/index_format.h"
#include "analysis/result_list.h"
#include "review/beat_edit_commands.h"
#include "review/beat_rules.h"

namespace velmora {

ReviewDocument::ReviewDocument(QObject* parent) : QObject(parent) {}

ReviewDocument::~ReviewDocument() {
  // The commands point back here; drop them before the members they use go away.
  FUndo.clear();
}

QString ReviewDocument::ExaminationFolder() const {
  const qsizetype slash = FPrefix.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : FPrefix.left(slash + 1);
}

// For the prefix "/p/exam/2_" the folder is "/p/exam/" and the name is "2_IgnoreInvalidRR";
// without a stage it is just "IgnoreInvalidRR".
QString ReviewDocument::IgnoreInvalidRRParamName() const {
  return FPrefix.mid(ExaminationFolder().size()) + QStringLiteral("IgnoreInvalidRR");
}

void ReviewDocument::Clear() {
  Reset();
  emit loaded();
}

// Emits neither changed() nor loaded(), leaving that to the callers once their new state is
// complete. SetModified comes last so that a listener to modifiedChanged finds the fields already
// emptied.
void ReviewDocument::Reset() {
  FUndo.clear();
  FPrefix.clear();
  FEcg = {};
  FBeats.clear();
  FLastSampleTime = 0;
  FRealSessionDuration = 0;
  FLoadProblems.clear();
  FResult = {};
  FSpectrum.clear();
  FInvalidRR = false;
  FIsChanged = false;
  FIgnoreInvalidRR = false;
  FBatchDepth = 0;
  FCorrectedPercent.reset();
  SetModified(false);
}

void ReviewDocument::Load(const QString& prefix, bool invertEcg) {
  Reset();
  FPrefix = prefix;
  if (!prefix.isEmpty()) {
    TRecordingData data = LoadRecording(prefix);
    FEcg = std::move(data.Ecg);
    FBeats = std::move(data.Beats);
    FLoadProblems = std::move(data.Problems);
    if (invertEcg) {
      NegateEcg();
    }
    // The ECG decides the length when there is one, otherwise the last beat does. Beat times are
    // in ms: 61500 gives 61.5 s and a duration of 61, as the fraction is cut off.
    if (!FEcg.Empty()) {
      FLastSampleTime = std::max(0.0, FEcg.Time.back());
      FRealSessionDuration = static_cast<int>(FLastSampleTime);
    } else if (!FBeats.empty()) {
      FLastSampleTime = std::max(0.0, static_cast<double>(FBeats.back().Rtime) / 1000.0);
      FRealSessionDuration = static_cast<int>(FLastSampleTime);
    }
  }
  Recalculate();
  emit loaded();
}

void ReviewDocument::InvertEcg() {
  NegateEcg();
  emit samplesChanged();
}

void ReviewDocument::NegateEcg() {
  for (double& value : FEcg.Value) {
    value = -value;
  }
}

void ReviewDocument::Recalculate() {
  FInvalidRR = MarkSuspicious(FBeats);
  FResult = FPrefix.isEmpty() ? THRVResult{} : CalcHRVResult(FBeats);
  FSpectrum.clear();
  for (const THRVSpectralLine& line : FResult.Lines) {
    // As the list states them, as every other value on screen.
    FSpectrum.push_back({ListedIndexValue(line.Frequency), ListedIndexValue(line.Power)});
  }
  // Lowered before the signal, so observers of changed() see an up-to-date document. The modified
  // flag stays, because the edits are still unsaved.
  FIsChanged = false;
  emit changed();
}

std::optional<double> ReviewDocument::ResultValue(std::string_view key) const {
  // Named indices are tried first; other keys, such as histogram bins, go through HRVValue and get
  // the same listed rounding.
  if (const auto index = HRVIndexOfKey(key)) {
    return FResult.Listed(*index);
  }
  const std::optional<float> bin = HRVValue(FResult, key);
  return bin ? std::optional<double>(ListedIndexValue(*bin)) : std::nullopt;
}

QString ReviewDocument::ResultText(std::string_view key) const {
  if (const auto index = HRVIndexOfKey(key)) {
    return QString::fromStdString(HRVValueText(FResult, *index));
  }
  const std::optional<float> bin = HRVValue(FResult, key);
  return bin ? QString::fromStdString(FormatIndexValue(*bin)) : QString();
}

void ReviewDocument::SetModified(bool modified) {
  if (FIsModified != modified) {
    FIsModified = modified;
    emit modifiedChanged(modified);
  }
}

// Has to run before Recalculate, which lowers FIsChanged again; in a batch the flag therefore
// stays up until the batch ends.
void ReviewDocument::MarkEdited() {
  FIsChanged = true;
  FIgnoreInvalidRR = false;
  SetModified(true);
}

void ReviewDocument::SetExcluded(int interval, bool excluded) {
  // Interval i runs from beat i to beat i + 1, so five beats have intervals 0 to 3. Setting the
  // state it already has adds no undo entry.
  if (interval < 0 || interval + 1 >= static_cast<int>(FBeats.size()) ||
      FBeats[static_cast<std::size_t>(interval)].IsBad == excluded) {
    return;
  }
  FUndo.push(new TExcludeCommand(*this, interval, excluded));
}

int ReviewDocument::InsertBeat(double timeMs) {
  if (!std::isfinite(timeMs)) {
    return -1;
  }
  // Relies on the beats being in time order. With beats at 800, 1600 and 2400, a time of 1600
  // gives index 1, before the equal beat, and 3000 gives 3.
  const auto it = std::lower_bound(
      FBeats.begin(), FBeats.end(), timeMs,
      [](const TRRData& beat, double t) { return static_cast<double>(beat.Rtime) < t; });
  const int index = static_cast<int>(it - FBeats.begin());
  TRRData beat;
  beat.Rtime = static_cast<decltype(beat.Rtime)>(timeMs);
  // Pushing runs the command at once, so the index returned below already refers to the new beat.
  FUndo.push(new TInsertBeatCommand(*this, index, beat));
  return index;
}

void ReviewDocument::DeleteBeat(int index) {
  if (index < 0 || index >= static_cast<int>(FBeats.size())) {
    return;
  }
  FUndo.push(new TDeleteBeatCommand(*this, index));
}

// Each call overwrites the time and leaves the result outdated, so a drag has to end with
// FinishMove, which needs the time from before the first call.
void ReviewDocument::MoveBeatLive(int index, double timeMs) {
  if (index < 0 || index >= static_cast<int>(FBeats.size()) || !std::isfinite(timeMs)) {
    return;
  }
  FBeats[static_cast<std::size_t>(index)].Rtime = static_cast<decltype(TRRData::Rtime)>(timeMs);
  MarkEdited();
  emit beatsMoved();
}

void ReviewDocument::FinishMove(int index, double originalTimeMs) {
  if (index < 0 || index >= static_cast<int>(FBeats.size())) {
    return;
  }
  const double now = static_cast<double>(FBeats[static_cast<std::size_t>(index)].Rtime);
  // The original time takes the same cast as stored times, so precision lost in storage does not
  // count as a move. A beat dragged back to its start gets no undo entry, only a recalculation if
  // one is due.
  if (now == static_cast<double>(static_cast<decltype(TRRData::Rtime)>(originalTimeMs))) {
    if (FIsChanged) {
      Recalculate();
    }
    return;
  }
  FUndo.push(new TMoveBeatCommand(*this, index, originalTimeMs, now));
}

void ReviewDocument::ApplyExcluded(int interval, bool excluded) {
  if (interval < 0 || interval >= static_cast<int>(FBeats.size())) {
    return;
  }
  FBeats[static_cast<std::size_t>(interval)].IsBad = excluded;
  MarkEdited();
  RecalculateUnlessBatched();
}

void ReviewDocument::ApplyInsert(int index, const TRRData& beat) {
  index = std::clamp(index, 0, static_cast<int>(FBeats.size()));
  FBeats.insert(FBeats.begin() + index, beat);
  MarkEdited();
  RecalculateUnlessBatched();
}

// Hands back the removed beat so that it can be inserted again; an index out of range yields a
// default beat and changes nothing.
TRRData ReviewDocument::ApplyDelete(int index) {
  TRRData removed;
  if (index < 0 || index >= static_cast<int>(FBeats.size())) {
    return removed;
  }
  removed = FBeats[static_cast<std::size_t>(index)];
  FBeats.erase(FBeats.begin() + index);
  MarkEdited();
  RecalculateUnlessBatched();
  return removed;
}

void ReviewDocument::ApplyMove(int index, double timeMs) {
  if (index < 0 || index >= static_cast<int>(FBeats.size())) {
    return;
  }
  FBeats[static_cast<std::size_t>(index)].Rtime = static_cast<decltype(TRRData::Rtime)>(timeMs);
  MarkEdited();
  RecalculateUnlessBatched();
}

void ReviewDocument::BeginBatch() {
  ++FBatchDepth;
}

void ReviewDocument::EndBatch() {
  // With two nested batches the first call only lowers the depth from 2 to 1, and the second
  // recalculates. A call without an open batch does nothing.
  if (FBatchDepth > 0 && --FBatchDepth == 0) {
    Recalculate();
  }
}

void ReviewDocument::RecalculateUnlessBatched() {
  if (FBatchDepth == 0) {
    Recalculate();
  }
}

void ReviewDocument::SetCorrectedPercent(std::optional<double> percent) {
  FCorrectedPercent = percent;
}

bool ReviewDocument::Save(const QString& ownerName, QString* error) {
  if (FPrefix.isEmpty()) {
    SetModified(false);
    return true;
  }
  // The undo stack and the modified flag are touched only after the write succeeds, so a failed
  // save can be retried or undone.
  if (!SaveRecordingBeats(FPrefix, FBeats, ownerName, error)) {
    return false;
  }
  FUndo.clear();
  SetModified(false);
  return true;
}

}  // namespace velmora
