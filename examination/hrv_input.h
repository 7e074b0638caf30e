#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/rr_data.h"
#include "examination/recording_beats.h"

namespace velmora {

// Inputs of the command-line analyser. On failure each reader returns false and sets
// Error to a message that starts with the file name (and line or record number).

// A record file, read by the tools' one rule (tools::LoadToolBeats, the review's): the
// beats are its time column (seconds) times 1000, or the exact times of the "RRpair.dat"
// of the same prefix saved with it; the header ends at the first NUL byte and its text is
// not interpreted (Windows-1251 or anything else). The excluded intervals come from the
// "badrr.dat" of the same prefix ("x/2_RR.bfd" -> "x/2_badrr.dat") when it exists and
// belongs to this "RR.bfd". What the review leaves out (beats out of order or without a
// time, a part record, an unreadable "badrr.dat", exclusions saved with another "RR.bfd")
// is left out and named in *Notices. Fewer than two beats left is an Error
// (tools::TooFewBeats); *Notices still names what was left out.
bool ReadRecordFileBeats(const std::filesystem::path& File, TRRList& Beats, std::string& Error,
                         std::vector<std::string>* Notices = nullptr);

// The prefix's "badrr.dat" for a record file named "<prefix>RR.bfd" (letter case not
// regarded, as on the system that writes them); empty when there is none.
std::filesystem::path ExcludedIntervalsFile(const std::filesystem::path& RecordFile);
// The same for the prefix's "RRpair.dat".
std::filesystem::path BeatPairFile(const std::filesystem::path& RecordFile);

// A text file with one RR interval in ms per line: beats at the cumulative sums, the
// first at 0. Blank lines and lines starting with "#" are skipped; "." is the decimal
// separator; a leading UTF-8 byte-order mark is allowed.
bool ReadIntervalTextBeats(const std::filesystem::path& File, TRRList& Beats, std::string& Error);

// Either of the above, chosen by the ".bfd" extension (any letter case).
bool ReadHRVInputBeats(const std::filesystem::path& File, TRRList& Beats, std::string& Error,
                       std::vector<std::string>* Notices = nullptr);

// The record files under a folder, at any depth, whose names end with "RR.bfd" (any
// letter case), sorted by path. Every folder that cannot be listed adds a message to
// Errors (the others are still searched); false when there is any.
bool FindRecordFiles(const std::filesystem::path& Folder, std::vector<std::filesystem::path>& Files,
                     std::vector<std::string>& Errors);

// Intervals outside this range (ms) are refused with the file and line: they are no heart
// beat, and a huge one would swallow every later beat time.
inline constexpr double kMaxIntervalMs = 65535;  // the pulse sensor's 16-bit field

// Inputs larger than this are refused rather than read into memory (a day of beats is
// under a megabyte).
inline constexpr std::size_t kMaxInputBytes = std::size_t{256} << 20;

}  // namespace velmora
