#pragma once

// The files of one recording as the review reads and writes them: prefix + "ECG.bfd"
// (samples), prefix + "RR.bfd" (beats) and prefix + "badrr.dat" (excluded intervals).
// The beats and their flags go through the Qt-free records library
// (examination/recording_beats.h); this is the review's Qt face of it, with the samples
// and the texts the operator is shown.

#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

#include "acquisition/record_codec.h"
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

// Reads the files (removing first what interrupted saves left behind). A missing file is
// no data; samples or beats whose time is not a
// number, or that do not come after the one before, are left out and named in Problems,
// and so is a "badrr.dat" that cannot be read, is far too large or was not saved with
// this "RR.bfd" (nothing excluded then).
TRecordingData LoadRecording(const QString& prefix);

// Saves the edited beats: "RR.bfd" replaced (deleted when there are no beats), "badrr.dat"
// replaced or deleted, committed together (SaveBeatFiles of examination/recording_beats.h).
// False with `error` set when anything failed; the previous files are then kept.
bool SaveRecordingBeats(const QString& prefix, const TRRList& beats, const QString& ownerName,
                        QString* error);

// Saves detected beats as they are: `records` become "RR.bfd" and nothing is excluded,
// committed as SaveRecordingBeats does.
bool SaveBeatRecords(const QString& prefix, std::span<const TRecordPair> records,
                     const QString& ownerName, QString* error);

}  // namespace velmora
