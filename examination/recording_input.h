#pragma once

// The one rule by which every tool reads a recording's beats: the review's. A record file
// with the "badrr.dat" and "RRpair.dat" beside it go through DecodeRecordingBeats as the
// review loads them;
// what the review leaves out is left out here too, and each such thing is named in a
// notice (the tool prints it and ends with kExitLeftOut) rather than dropped silently.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/rr_data.h"
#include "examination/recording_beats.h"

namespace velmora::tools {

// Record files larger than this are refused rather than read into memory (a day of beats
// is under a megabyte).
inline constexpr std::size_t kMaxRecordFileBytes = std::size_t{256} << 20;

// Reads `files.Records` and, when they are named and exist, the excluded intervals and
// the exact times of the pair file. False with `error` (starting with the file name) when
// the record file cannot be read, is too large or is no record file (no NUL ends its
// header). Otherwise `beats` are the review's and `notices` name, one line each: beats
// left out (time no number, negative or not after the one before), a part record at the end, a
// "badrr.dat" that cannot be read or is too large, or one saved with another "RR.bfd"
// (nothing is excluded then).
bool LoadToolBeats(const TBeatFiles& files, TRRList& beats, std::vector<std::string>& notices,
                   std::string& error);

// Fewer than two beats (as loaded) hold no interval: nothing to analyse, report or export
// as beats. The review opens such a recording empty and its export refuses it; the tools
// refuse it with this line (starting with the record file's name) and kExitFailed, or,
// where other recordings are still used (the dynamics of a course), name it and leave it
// out. Empty when there are enough beats.
std::string TooFewBeats(const std::filesystem::path& records, const TRRList& beats);

}  // namespace velmora::tools
