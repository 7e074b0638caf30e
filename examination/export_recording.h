#pragma once

// One recording of an examination written for other programs, for velmora-export and
// the review's export: EDF+ (ECG or RR tachogram, beats and excluded intervals as
// annotations) or CSV (one row per beat, and beside it the result lists).

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/edf_export.h"

namespace velmora {

// Reads the recording of `stage` (1: the examination folder's own files, 2..6: "N_")
// with its beats, excluded intervals, ECG, participant name and code (folder name) and
// the examination's start ("Date"). False with `error` when the folder holds neither
// an ECG nor beats for that stage, when it has beats alone and fewer than two
// (tools::TooFewBeats), or a file cannot be read. The beats are read by the tools' one rule
// (tools::LoadToolBeats); what it leaves out, and a "Date" that cannot be read, are named
// in *notices (also when false is returned).
bool LoadExportRecording(const QString& examinationFolder, int stage, TEdfRecording& recording,
                         std::string& error, std::vector<std::string>* notices = nullptr);

// Only the header of an export: the participant's code (folder name), name and sex and
// the examination's start ("Date"); what is not known stays as TEdfRecording has it. A "Date"
// that is there but is no date an EDF+ header holds ("dd-mm-yyyy hh:nn", years 1985 to
// 2084) is written as unknown and named in *notice (the only reader of the date, so the
// one owner of that line).
void LoadExportHeader(const QString& examinationFolder, TEdfRecording& recording,
                      std::string* notice = nullptr);

// `file` is one of the files the recording of `stage` is read from (an export must not
// replace it).
bool IsRecordingFile(const QString& examinationFolder, int stage,
                     const std::filesystem::path& file);

// "<stem>_indices.csv" beside the beats file.
std::filesystem::path IndicesCsvFile(const std::filesystem::path& beatsCsv);

// The beats CSV (suspicious intervals marked as the review marks them) and, beside it,
// the HRV result list followed by the standard indices as key/value CSV. Both
// files or neither.
bool ExportCsv(const TRRList& beats, const std::filesystem::path& beatsCsv, std::string& error);

}  // namespace velmora
