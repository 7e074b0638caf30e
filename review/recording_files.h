#pragma once

// The files of one recording as the review reads and writes them: prefix + "ECG.bfd"
// (samples), prefix + "RR.bfd" (beats) and prefix + "badrr.dat" (excluded intervals).
// Writes replace a file whole: the new content goes beside it and is renamed over it,
// so a crash or a full disk leaves the previous file intact.

#include <QByteArray>
#include <QString>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

struct TEcgSamples {
  std::vector<double> Time;   // s, ascending
  std::vector<double> Value;  // µV as stored
  bool Empty() const { return Time.empty(); }
};

// What loading found, and what it had to leave out.
struct TRecordingData {
  TEcgSamples Ecg;
  TRRList Beats;
  QString Problems;  // empty when every file read cleanly; else a text for the operator
};

// The 1-based beat positions of "badrr.dat": lines of digits without leading zeros,
// separated by CR LF (LF alone is accepted too). Other lines are ignored.
std::vector<int> ParseExcludedPositions(const QByteArray& bytes);
// The file's bytes for the excluded beats of `beats` (empty when none).
QByteArray FormatExcludedPositions(const TRRList& beats);

// Reads the three files. A missing file is no data; samples or beats whose time is not a
// number, or that do not come after the one before, are left out and named in Problems.
TRecordingData LoadRecording(const QString& prefix);

// Writes `bytes` to fileName through a file beside it and a rename. False with `error`
// set when the new file could not be put in place; the old one is then untouched.
bool ReplaceFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error);

// The bytes of an "RR.bfd" for `beats`: header for ownerName, then for each beat
// (Rtime / 1000, interval to the next beat in ms), 0 for the last beat.
QByteArray FormatEditedBeats(const TRRList& beats, const QString& ownerName);

// Saves the edited beats: "RR.bfd" replaced (deleted when there are no beats) and
// "badrr.dat" replaced or deleted. Both new files are written before either is renamed
// into place. False with `error` set when anything failed.
bool SaveRecordingBeats(const QString& prefix, const TRRList& beats, const QString& ownerName,
                        QString* error);

}  // namespace velmora
