/*
 * Packs a beat file's size and hash together with its exact beat times into a byte string, unpacks
 * such a string, and checks the times against records. Encoding and decoding run through mirrored
 * Put and Take helpers, so a change of field order or width on one side needs the same change on
 * the other. The functions work on bytes in memory and share no state.
 */
#include "acquisition/beat_pair_file.h"

#include <openssl/evp.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace velmora {
namespace {

constexpr char kMagic[] = "VMRRPAIR";
constexpr std::uint32_t kVersion = 1;
constexpr double kLongestTimeMs = 1e15;
constexpr std::size_t kFixedBytes = 8 + 4 + 8 + 32 + 8;

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>(value >> (8 * i));
  }
}

// Consumes the bytes from the front of the caller's view without checking its length, so the
// caller must already know that enough remain.
std::uint64_t TakeLittleEndian(std::string_view& in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bits.
    value |= std::uint64_t{static_cast<unsigned char>(in[static_cast<std::size_t>(i)])} << (8 * i);
  }
  in.remove_prefix(static_cast<std::size_t>(bytes));
  return value;
}

void PutDigest(std::string& out, const TFileDigest& digest) {
  PutLittleEndian(out, digest.Size, 8);
  out.append(reinterpret_cast<const char*>(digest.Sha256.data()), digest.Sha256.size());
}

TFileDigest TakeDigest(std::string_view& in) {
  TFileDigest digest;
  digest.Size = TakeLittleEndian(in, 8);
  std::memcpy(digest.Sha256.data(), in.data(), digest.Sha256.size());
  in.remove_prefix(digest.Sha256.size());
  return digest;
}

}  // namespace

TFileDigest DigestOf(std::string_view bytes) {
  TFileDigest digest;
  digest.Size = bytes.size();
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.Sha256.data(), &length, EVP_sha256(),
                 nullptr) != 1 ||
      length != digest.Sha256.size()) {
    // No digest to be had: one no file can match, so nothing is trusted on it.
    digest.Sha256.fill(0xff);
    digest.Size = ~std::uint64_t{0};
  }
  return digest;
}

std::string EncodeBeatPair(const TBeatPair& pair) {
  // The length is given because the array also holds a terminating zero, which is not part of the
  // layout.
  std::string out(kMagic, 8);
  PutLittleEndian(out, kVersion, 4);
  PutDigest(out, pair.Beats);
  PutLittleEndian(out, pair.TimesMs.size(), 8);
  out.reserve(out.size() + pair.TimesMs.size() * 8);
  for (double time : pair.TimesMs) {
    PutLittleEndian(out, std::bit_cast<std::uint64_t>(time), 8);
  }
  return out;
}

bool DecodeBeatPair(std::string_view bytes, TBeatPair& pair) {
  // Cleared first and filled only at the end, so a refused input leaves an empty pair, never a
  // partial one.
  pair = {};
  if (bytes.size() < kFixedBytes || bytes.substr(0, 8) != std::string_view(kMagic, 8)) {
    return false;
  }
  bytes.remove_prefix(8);
  if (TakeLittleEndian(bytes, 4) != kVersion) {
    return false;
  }
  TBeatPair decoded;
  decoded.Beats = TakeDigest(bytes);
  const std::uint64_t count = TakeLittleEndian(bytes, 8);
  // Dividing the remaining size, instead of multiplying the count, cannot overflow on a huge
  // count. An 84-byte input has 24 bytes left after the 60 fixed ones, so only a count of 3
  // passes; with 25 left, the remainder of 1 refuses it.
  if (count != bytes.size() / 8 || bytes.size() % 8 != 0) {
    return false;
  }
  decoded.TimesMs.reserve(static_cast<std::size_t>(count));
  while (!bytes.empty()) {
    decoded.TimesMs.push_back(std::bit_cast<double>(TakeLittleEndian(bytes, 8)));
  }
  pair = std::move(decoded);
  return true;
}

bool ExactTimesMatch(std::span<const double> timesMs, std::span<const TRecordPair> records) {
  if (timesMs.size() != records.size()) {
    return false;
  }
  // The negated comparison also refuses NaN, for which a plain "too large" test would be false.
  // Times are compared as bits, so 1500 ms needs exactly the 32-bit pattern of 1.5.
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Beyond any recording's length the rounding to 32 bits would overflow.
    if (!(std::abs(timesMs[i]) < kLongestTimeMs) ||
        std::bit_cast<std::uint32_t>(static_cast<float>(timesMs[i] / 1000.0)) !=
            std::bit_cast<std::uint32_t>(records[i].Time)) {
      return false;
    }
  }
  return true;
}

}  // namespace velmora
