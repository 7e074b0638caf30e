#pragma once

// An examination folder on disk: where each stage's recording lies and what its files are
// called. Every reader and writer of an examination takes the names and the stage rule
// from here.
//
// An examination folder (a folder inside a participant's folder, its ID ending with "/")
// holds the recording of each stage under a prefix: stage 1, the examination itself, has
// its files directly in the folder ("x/RR.bfd"); the later sessions of a training course,
// stages 2 to kExaminationStages, carry the stage number and "_" before the name
// ("x/2_RR.bfd").

#include <QString>
#include <string>

namespace velmora {

// The stages of a training course: the first session and five more.
inline constexpr int kExaminationStages = 6;

// The files of one stage, after its prefix.
inline constexpr char kEcgRecordName[] = "ECG.bfd";            // the ECG samples
inline constexpr char kRRRecordName[] = "RR.bfd";              // the beats
inline constexpr char kExcludedIntervalsName[] = "badrr.dat";  // the excluded intervals
// Seals which "RR.bfd" and "badrr.dat" belong together and keeps the exact beat times
// (acquisition/beat_pair_file.h).
inline constexpr char kBeatPairName[] = "RRpair.dat";
// The pacer and the assessment steps of a paced-breathing stage (breathing_record.h).
inline constexpr char kBreathingRecordName[] = "breathing.txt";
// Every record file of an examination, whatever its stage.
inline constexpr char kRecordFilePattern[] = "*.bfd";
// The record-file stems the recorders create ("ECG" -> "ECG.bfd").
inline constexpr char kEcgRecordStem[] = "ECG";
inline constexpr char kRRRecordStem[] = "RR";

// The prefix of `stage`'s files: `folder` itself for stage 1 (and anything below it),
// `folder` + "N_" for a later stage N. `folder` ends with a separator (or is empty, which
// gives the bare prefix: "" or "N_").
QString StagePrefix(const QString& folder, int stage);
std::string StagePrefix(const std::string& folder, int stage);

// `name` (one of the names above) of `stage` in `folder`.
QString StageFile(const QString& folder, int stage, const char* name);

}  // namespace velmora
