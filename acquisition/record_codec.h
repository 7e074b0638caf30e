#pragma once

// Record files (".bfd") as bytes, without Qt: a single-byte text header ending with a
// NUL byte, then records of two little-endian 32-bit floats (time, value). No count, no
// trailer: the records are the whole 8-byte groups after the first NUL byte. The header
// text is never interpreted by readers.
//
//   std::string bytes;
//   if (ReadWholeFile(file, bytes, error)) {
//     for (const TRecordPair& r : DecodeRecordFile(bytes)) { ... }
//   }
//   WriteFileAtomically(file, EncodeRecordFile(ownerAnsi, records), error);

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/driver_interface.h"

namespace velmora {

// The ECG recorder's rate: its frames, the records of "device.emu" and the samples of
// "ECG.bfd" all come 500 per second (the driver interface's one constant).
inline constexpr int kEcgSampleRate = VELMORA_ECG_SAMPLE_RATE;

inline constexpr std::size_t kRecordSize = 8;

// The participant name in the header of beats recalculated by the review.
inline constexpr char kRecalculatedOwnerName[] = "Ziveduzud";

struct TRecordPair {
  float Time = 0;   // s
  float Value = 0;  // uV for "ECG.bfd", ms for "RR.bfd"
};

// One 8-byte record as stored: two little-endian IEEE-754 floats.
TRecordPair DecodeRecord(const unsigned char* bytes);
void EncodeRecord(const TRecordPair& pair, unsigned char* bytes);

// Offset of the first record: the byte after the first NUL; the size of the file's
// bytes when there is no NUL (then there are no records).
std::size_t RecordDataOffset(std::string_view fileBytes);

// The whole records of a record file's bytes; a cut last record is left out.
std::vector<TRecordPair> DecodeRecordFile(std::string_view fileBytes);

// Records without a header, as in "device.emu" (channel 0 and 1 of each frame); a cut
// last record is left out.
std::vector<TRecordPair> DecodeRecords(std::string_view recordBytes);

// "ECG DATA FILE\r\nVersion=1.01\r\nPatient=" name "\r\n<DATA>" and the NUL byte. The
// name is already in the single-byte code page; NUL bytes in it are dropped (one would
// end the header early).
std::string EncodeRecordHeader(std::string_view ownerNameAnsi);

// A whole record file: the header and the records.
std::string EncodeRecordFile(std::string_view ownerNameAnsi, std::span<const TRecordPair> records);

}  // namespace velmora
