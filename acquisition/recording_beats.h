#pragma once

// The beats of one recording as stored, without Qt: prefix + "RR.bfd" (a record file
// whose time column is the beat time in s) and prefix + "badrr.dat" (the excluded
// intervals). The prefix is an examination folder ending with "/", or that followed by
// the session number and "_" ("x/2_").
//
// "badrr.dat": one line per excluded interval, the 1-based position of the beat that
// starts it in the beat list saved with it, decimal without sign, blanks or leading
// zeros, ascending, each line ended by CR LF. Absent when nothing is excluded.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/record_codec.h"
#include "analysis/rr_data.h"

namespace velmora {

inline constexpr char kEcgRecordName[] = "ECG.bfd";
inline constexpr char kRRRecordName[] = "RR.bfd";
inline constexpr char kExcludedIntervalsName[] = "badrr.dat";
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

// Drops the beats whose time is not a finite number or not after the beat kept before
// (their interval would be negative, zero or no number); flags go with their beats. How
// many were dropped.
std::size_t DropDisorderedBeats(TRRList& beats);

// How the review and the tools name the beats DropDisorderedBeats left out, after their
// count.
inline constexpr char kLeftOutBeatsText[] =
    "beats left out (time unreadable or not after the one before)";

// The beats of an "RR.bfd" file's bytes, flagged by a "badrr.dat" text whose positions
// count the records as stored, then without the disordered ones (how many in *dropped).
TRRList DecodeRecordingBeats(std::string_view recordFile, std::string_view excludedText,
                             std::size_t* dropped = nullptr);

// The records an edited beat list is saved as: (Rtime / 1000, interval to the next beat
// in ms), and 0 as the interval of the last beat.
std::vector<TRecordPair> EditedBeatRecords(const TRRList& beats);

// Reads prefix + "RR.bfd" and prefix + "badrr.dat" through DecodeRecordingBeats. A
// missing "RR.bfd" gives no beats and a missing "badrr.dat" excludes nothing; neither is
// an error. False with `error` for a file that exists but cannot be read, and for a
// "badrr.dat" over kMaxExcludedIntervalsBytes: `beats` is then empty when "RR.bfd" failed,
// and holds every beat, none excluded, when "badrr.dat" did.
bool LoadRecordingBeats(const std::string& prefix, TRRList& beats, std::string& error,
                        std::size_t* dropped = nullptr);

// Saves an edited beat list: prefix + "RR.bfd" (deleted when there are no beats) with the
// header for ownerNameAnsi, and prefix + "badrr.dat" (deleted when nothing is excluded).
// Both new files are written in full before either is renamed into place, so a full
// disk leaves the previous pair as it was. False with `error` when anything failed.
bool SaveRecordingBeats(const std::string& prefix, const TRRList& beats,
                        std::string_view ownerNameAnsi, std::string& error);

}  // namespace velmora
