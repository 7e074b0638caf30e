#pragma once

// The beats of one recording as stored, without Qt: prefix + "RR.bfd" (a record file
// whose time column is the beat time in s) and prefix + "badrr.dat" (the excluded
// intervals). The prefix is an examination folder ending with "/", or that followed by
// the session number and "_" ("x/2_").
//
// prefix + "RRpair.dat" (acquisition/beat_pair_file.h) seals which "RR.bfd" and
// "badrr.dat" belong together and keeps the exact beat times.
//
// "badrr.dat": one line per excluded interval, the 1-based position of the beat that
// starts it in the beat list saved with it, decimal without sign, blanks or leading
// zeros, ascending, each line ended by CR LF. Absent when nothing is excluded.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/record_codec.h"
#include "analysis/rr_data.h"
#include "examination/examination_layout.h"

namespace velmora {

// "badrr.dat" holds one short line per beat; a file far larger is none of ours and is not
// read.
inline constexpr std::size_t kMaxExcludedIntervalsBytes = std::size_t{64} << 20;

// The positions a "badrr.dat" text lists, ascending, without repeats. CR LF, LF or CR
// end a line; a line that is not a position as written above names no beat.
std::vector<std::size_t> ParseExcludedIntervals(std::string_view text);

// Flags the beats whose position the text lists; positions beyond the list are ignored
// and no flag is cleared.
void ApplyExcludedIntervals(std::string_view text, TRRList& beats);

// The "badrr.dat" text of the beats flagged IsBad; empty when there are none.
std::string FormatExcludedIntervals(const TRRList& beats);

// Beats at the records' times: Rtime = time column x 1000 (ms); the value column is not
// used.
TRRList BeatsFromRecords(std::span<const TRecordPair> records);

// Drops the beats whose time is not a finite number, before 0 (a recording starts at 0;
// such a time is damage, and an EDF+ export could not place it) or not after the beat
// kept before (their interval would be negative, zero or no number); flags go with their
// beats. How many were dropped.
std::size_t DropDisorderedBeats(TRRList& beats);

// How the review and the tools name the beats DropDisorderedBeats left out, after their
// count.
inline constexpr char kLeftOutBeatsText[] =
    "beats left out (time unreadable, negative or not after the one before)";

// The beats of an "RR.bfd" file's bytes, flagged by a "badrr.dat" text whose positions
// count the records as stored, then without the disordered ones (how many in *dropped).
TRRList DecodeRecordingBeats(std::string_view recordFile, std::string_view excludedText,
                             std::size_t* dropped = nullptr);

// The bytes of a recording's beat files as stored; a file that is not there is null.
struct TStoredBeatFiles {
  std::string_view Records;               // "RR.bfd"
  const std::string* Excluded = nullptr;  // "badrr.dat"
  const std::string* Pair = nullptr;      // "RRpair.dat" (acquisition/beat_pair_file.h)
};

// What "RRpair.dat" said of the beats: none there (older recordings), the "RR.bfd" it
// names with its times taken, another "RR.bfd", damaged, or this "RR.bfd" with times that
// do not match it.
enum class TBeatPairCheck { None, Matched, OtherRecords, Damaged, OtherTimes };

// The beats as every reader takes them. Without "RRpair.dat" (older recordings) the times
// are those of "RR.bfd" and "badrr.dat" flags them. With one that names this "RR.bfd",
// its exact times are taken (when they match the records) and "badrr.dat" flags them.
// With one that names another "RR.bfd" (a save was cut off, or "RR.bfd" was replaced
// since) or is damaged, the times are those of "RR.bfd", "badrr.dat" excludes nothing
// and *notice says so; *notice is empty when all is well, and *check tells which. Then
// without the disordered beats (how many in *dropped).
TRRList DecodeRecordingBeats(const TStoredBeatFiles& files, std::size_t* dropped,
                             std::string* notice, TBeatPairCheck* check = nullptr);

// The records an edited beat list is saved as: (Rtime / 1000, interval to the next beat
// in ms), and 0 as the interval of the last beat.
std::vector<TRecordPair> EditedBeatRecords(const TRRList& beats);

// Where a recording's beat files lie.
struct TBeatFiles {
  std::filesystem::path Records;   // "RR.bfd"
  std::filesystem::path Excluded;  // "badrr.dat"
  std::filesystem::path Pair;      // "RRpair.dat"
};
TBeatFiles BeatFilesOf(const std::string& prefix);

// The one loader of stored beats: reads the files through DecodeRecordingBeats(files).
// A missing "RR.bfd" gives no beats and a missing "badrr.dat" excludes nothing; neither
// is an error. False with `error` for a file that exists but cannot be read, for a
// "badrr.dat" over kMaxExcludedIntervalsBytes and for what DecodeRecordingBeats notices:
// `beats` is then empty when "RR.bfd" failed, and holds every beat, none excluded, when
// the exclusions could not be taken.
bool LoadBeatFiles(const TBeatFiles& files, TRRList& beats, std::string& error,
                   std::size_t* dropped = nullptr, TBeatPairCheck* check = nullptr);

// LoadBeatFiles of BeatFilesOf(prefix).
bool LoadRecordingBeats(const std::string& prefix, TRRList& beats, std::string& error,
                        std::size_t* dropped = nullptr, TBeatPairCheck* check = nullptr);

// Saves a beat list: prefix + "RR.bfd" of `records` (one per beat) with the header for
// ownerNameAnsi, prefix + "badrr.dat" of the beats' IsBad flags (deleted when none is set)
// and prefix + "RRpair.dat" with the beats' times. All new files are written in full
// before any is renamed into place, so a full disk leaves the previous files as they
// were. "RRpair.dat" is put in place first, then "badrr.dat", then "RR.bfd": a save cut
// off at any point leaves either the old beats with their exclusions, the new ones with
// theirs, or beats read without exclusions and a notice. No beats: all three are deleted,
// "RR.bfd" first. False with `error` when anything failed; the files replaced by then are
// put back as they were, where that can be done.
bool SaveBeatFiles(const std::string& prefix, const TRRList& beats,
                   std::span<const TRecordPair> records, std::string_view ownerNameAnsi,
                   std::string& error);

// Saves an edited beat list: SaveBeatFiles with EditedBeatRecords.
bool SaveRecordingBeats(const std::string& prefix, const TRRList& beats,
                        std::string_view ownerNameAnsi, std::string& error);

// True when 32-bit seconds do not hold a beat time to the millisecond (past about four
// and a half hours): a recording with such a time needs "RRpair.dat" to keep it exact.
bool NeedsExactTimes(double timeMs);

// Writes prefix + "RRpair.dat" for the "RR.bfd" a recording has just closed, with the
// times (ms) it recorded. False with `error` when "RR.bfd" does not hold those times or
// the file could not be written.
bool SealRecordedBeats(const std::string& prefix, std::span<const double> timesMs,
                       std::string& error);

// A new recording of the prefix's "RR.bfd" replaces the beats: their "badrr.dat" and
// "RRpair.dat" are deleted with them. False with `error` when one could not be.
bool RemoveBeatEdits(const std::string& prefix, std::string& error);

// The steps of SaveBeatFiles, for tests that stop a saving process at one of them.
enum class TBeatSaveStep { FilesWritten, PairCommitted, ExclusionsCommitted, RecordsCommitted };
using TBeatSaveHook = void (*)(TBeatSaveStep);
void SetBeatSaveHook(TBeatSaveHook hook);

// Removes what interrupted saves of the prefix's beat files left behind (the hidden new
// files of each); saves in progress keep theirs. How many files were removed.
std::size_t RemoveInterruptedBeatSaves(const std::string& prefix);

}  // namespace velmora
