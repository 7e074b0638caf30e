#pragma once

// A recording as an EDF+ file (through EDFlib) for other programs: the ECG in uV, or for
// a recording of beats only its RR tachogram, each beat as an annotation and each
// excluded interval as an annotation lasting the interval.

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

struct TEdfRecording {
  std::string PatientCode;  // the participant's folder name, say
  std::string PatientName;  // UTF-8; Cyrillic is transliterated, other letters become "_"
  char PatientSex = 'X';    // 'M', 'F', or 'X' when not known
  int Year = 0, Month = 1, Day = 1, Hour = 0, Minute = 0;  // start; Year 0: not known
  std::vector<float> Ecg;  // uV at EcgRate samples per second; empty for beats only
  int EcgRate = 500;
  TRRList Beats;  // IsBad marks the excluded intervals
};

inline constexpr int kTachogramRate = 4;  // samples per second of the RR signal

// Signal 0 is "ECG" (uV) or, without ECG, "RR" (ms: the interval in progress at each
// sample, 4 per second). Annotations: "R" at every beat of an ECG recording; for beats
// only "RR=<ms, 1 decimal>" at every beat after the first (the interval ending there)
// and "R" at the first; "Excluded interval" from each IsBad beat to the next. Data
// records of 1 s; the last is filled with the last value; as many annotation signals as
// the annotations need (one annotation per signal and record). An unknown start is
// written as 1985-01-01 00:00.
//
// Refused with `error`, and nothing written: a sample not a number or beyond +-9,000,000
// (the header keeps the range in 8 characters), beat times not running forward from 0 to
// 10^7 s, more than 64 annotations per second of signal. The file is made in memory,
// checked (its size against its header, read back whole by EDFlib) and then written
// beside its place and renamed into it once on disk: false with `error` when anything
// fails (a full disk included), and then an earlier file of that name is left as it was.
bool WriteEdfPlus(const std::filesystem::path& file, const TEdfRecording& recording,
                  std::string& error);

// Text fit for an EDF header field: printable ASCII, Cyrillic transliterated, blanks and
// anything else as "_"; "X" when nothing is left (EDF+ writes X for unknown).
std::string EdfHeaderText(const std::string& utf8);

}  // namespace velmora
