#pragma once

// The recording under review, without widgets: its prefix, the ECG samples, the beat list
// with its excluded and suspicious flags, the HRV result read by key, the state flags of
// the frame and an undo stack of beat edits. Every tab reads it and observes its signals:
// changed() once after each Recalculate, loaded() after Load and Clear.

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/hrv_result.h"
#include "analysis/rr_data.h"
#include "review/recording_files.h"

namespace velmora {

// One spectral line of the result list.
struct TSpectrumLine {
  double Frequency = 0;  // Hz
  double Power = 0;      // ms²
};

class ReviewDocument : public QObject {
  Q_OBJECT

 public:
  explicit ReviewDocument(QObject* parent = nullptr);
  ~ReviewDocument() override;

  // Shows another recording: reads its files (ECG values negated when invertEcg), resets
  // the flags, clears the undo stack and recalculates, then emits loaded(). An empty
  // prefix clears.
  void Load(const QString& prefix, bool invertEcg);
  // Forgets the recording: no samples, no beats, no result; emits loaded().
  void Clear();

  const QString& Prefix() const { return FPrefix; }
  // A stage of a staged training examination: the prefix ends with "_".
  bool IsStage() const { return FPrefix.endsWith(QLatin1Char('_')); }
  // The examination folder of the prefix (the prefix up to its last separator).
  QString ExaminationFolder() const;
  // The prefix after its folder ("" or "N_") + "IgnoreInvalidRR".
  QString IgnoreInvalidRRParamName() const;

  const TEcgSamples& Ecg() const { return FEcg; }
  bool HasEcg() const { return !FEcg.Empty(); }
  const TRRList& Beats() const { return FBeats; }
  // Time of the last ECG sample, or of the last beat without ECG, s (0: nothing).
  double LastSampleTime() const { return FLastSampleTime; }
  int RealSessionDuration() const { return FRealSessionDuration; }
  // What loading had to leave out (for a message), empty when the files were clean.
  const QString& LoadProblems() const { return FLoadProblems; }
  // Beats-only recording: beats but no ECG samples.
  bool IsBeatsOnly() const { return FEcg.Empty() && !FBeats.empty(); }

  // Negates every ECG value and emits samplesChanged() (the "InverseECG" flag is the
  // review session's business).
  void InvertEcg();

  // Marks suspicious intervals, runs the HRV analysis and emits changed().
  void Recalculate();
  const THRVResult& Result() const { return FResult; }
  // The value of a scalar key (histogram bins "H1" ... included) as the result list
  // states it; none when absent.
  std::optional<double> ResultValue(std::string_view key) const;
  // The value text exactly as the list writes it; empty when absent.
  QString ResultText(std::string_view key) const;
  // The spectral lines as the list states them.
  const std::vector<TSpectrumLine>& Spectrum() const { return FSpectrum; }
  bool InvalidRR() const { return FInvalidRR; }

  bool IsChanged() const { return FIsChanged; }
  bool IsModified() const { return FIsModified; }
  void SetModified(bool modified);
  bool IgnoreInvalidRR() const { return FIgnoreInvalidRR; }
  void SetIgnoreInvalidRR(bool ignore) { FIgnoreInvalidRR = ignore; }

  // Beat edits. Each goes on the undo stack, marks the document changed and modified,
  // lowers IgnoreInvalidRR and recalculates.
  void SetExcluded(int interval, bool excluded);
  // A new beat at timeMs in time order; returns its index.
  int InsertBeat(double timeMs);
  void DeleteBeat(int index);
  // Moving while dragging: the beat follows at once without analysis or undo entry;
  // FinishMove records the whole drag as one edit and recalculates.
  void MoveBeatLive(int index, double timeMs);
  void FinishMove(int index, double originalTimeMs);

  QUndoStack& UndoStack() { return FUndo; }

  // A batch of edits (one automatic correction, done or undone): the edits inside it
  // recalculate once, when the outermost batch ends.
  void BeginBatch();
  void EndBatch();
  // The beats the applied automatic correction changed, as a percentage of the beats it
  // found; none while no correction is applied (undone, or another recording).
  std::optional<double> CorrectedPercent() const { return FCorrectedPercent; }
  void SetCorrectedPercent(std::optional<double> percent);

  // Writes "RR.bfd" and "badrr.dat" for the current beats. On success the document is
  // no longer modified and the undo stack is cleared; on failure both stay, with `error`.
  bool Save(const QString& ownerName, QString* error);

  // Used by the undo commands.
  void ApplyExcluded(int interval, bool excluded);
  void ApplyInsert(int index, const TRRData& beat);
  TRRData ApplyDelete(int index);
  void ApplyMove(int index, double timeMs);

 signals:
  void changed();                       // after every Recalculate
  void loaded();                        // another recording (or none) is shown
  void samplesChanged();                // the ECG values changed (inverted)
  void beatsMoved();                    // a beat moved while dragging (repaint only)
  void modifiedChanged(bool modified);  // IsModified set or cleared

 private:
  void Reset();
  void NegateEcg();
  void MarkEdited();
  void RecalculateUnlessBatched();

  QString FPrefix;
  TEcgSamples FEcg;
  TRRList FBeats;
  double FLastSampleTime = 0;
  int FRealSessionDuration = 0;
  QString FLoadProblems;
  THRVResult FResult;
  std::vector<TSpectrumLine> FSpectrum;
  bool FInvalidRR = false;
  bool FIsChanged = false;
  bool FIsModified = false;
  bool FIgnoreInvalidRR = false;
  int FBatchDepth = 0;
  std::optional<double> FCorrectedPercent;
  QUndoStack FUndo;
};

}  // namespace velmora
