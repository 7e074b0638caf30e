#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/rr_data.h"

namespace velmora {

// Inputs of the command-line analyser. On failure each reader returns false and sets
// Error to a message that starts with the file name (and line or record number).

// A record file: the beats are its time column (seconds) times 1000; the header ends
// at the first NUL byte and its text is not interpreted (Windows-1251 or anything
// else). A trailing partial record is ignored. The excluded intervals come from the
// "badrr.dat" of the same prefix ("x/2_RR.bfd" -> "x/2_badrr.dat") when it exists.
bool ReadRecordFileBeats(const std::filesystem::path& File, TRRList& Beats, std::string& Error);

// The prefix's "badrr.dat" for a record file named "<prefix>RR.bfd" (letter case not
// regarded, as on the system that writes them); empty when there is none.
std::filesystem::path ExcludedIntervalsFile(const std::filesystem::path& RecordFile);

// Marks the beats whose 1-based position is a line of the "badrr.dat" text; lines that
// name no beat are ignored.
void ApplyExcludedIntervals(std::string_view BadRRText, TRRList& Beats);

// A text file with one RR interval in ms per line: beats at the cumulative sums, the
// first at 0. Blank lines and lines starting with "#" are skipped; "." is the decimal
// separator; a leading UTF-8 byte-order mark is allowed.
bool ReadIntervalTextBeats(const std::filesystem::path& File, TRRList& Beats, std::string& Error);

// Either of the above, chosen by the ".bfd" extension (any letter case).
bool ReadHRVInputBeats(const std::filesystem::path& File, TRRList& Beats, std::string& Error);

// The record files under a folder, at any depth, whose names end with "RR.bfd" (any
// letter case), sorted by path. False with Error when the folder cannot be walked.
bool FindRecordFiles(const std::filesystem::path& Folder, std::vector<std::filesystem::path>& Files,
                     std::string& Error);

}  // namespace velmora
