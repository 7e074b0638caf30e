#pragma once

// "RRpair.dat" beside a recording's "RR.bfd" and "badrr.dat", without Qt: the "RR.bfd"
// that the beat edits were last saved with (its size and SHA-256), and the beat times in
// ms as the program held them, exact where the 32-bit seconds of "RR.bfd" are not (past
// about four and a half hours one step of them exceeds a millisecond).
//
// A save puts it in place before "badrr.dat" and "RR.bfd" (examination/recording_beats.h),
// so while "RR.bfd" is the one it names, any "badrr.dat" beside it was saved with these
// very beats. "RR.bfd" and "badrr.dat" keep their formats, so older readers still read
// them; this file only tells the program whether they belong together and the times to
// prefer.
//
// Layout, little-endian: "VMRRPAIR", u32 version 1, u64 size and 32-byte SHA-256 of
// "RR.bfd", u64 count, then count IEEE-754 doubles: the beat times in ms. Nothing may
// follow.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/record_codec.h"

namespace velmora {

// Size and SHA-256 of one file's bytes.
struct TFileDigest {
  std::uint64_t Size = 0;
  std::array<unsigned char, 32> Sha256{};

  bool operator==(const TFileDigest&) const = default;
};

TFileDigest DigestOf(std::string_view bytes);

struct TBeatPair {
  TFileDigest Beats;            // "RR.bfd"
  std::vector<double> TimesMs;  // one per record of "RR.bfd"
};

std::string EncodeBeatPair(const TBeatPair& pair);

// False for bytes that are not a whole pair file of this layout (another version, cut,
// with bytes after the times, or a count that does not fit).
bool DecodeBeatPair(std::string_view bytes, TBeatPair& pair);

// A day of beats needs about a megabyte; a file far larger is none of ours and is not read.
inline constexpr std::size_t kMaxBeatPairBytes = std::size_t{256} << 20;

// True when the times belong to the records: as many, each finite, and each record's
// time the time in s rounded to 32 bits, as a save writes it.
bool ExactTimesMatch(std::span<const double> timesMs, std::span<const TRecordPair> records);

}  // namespace velmora
