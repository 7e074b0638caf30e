/*
 * Turns time/value pairs into record file bytes and back. Encoding puts the records directly
 * behind the text header; decoding finds the first NUL and reads fixed-size groups from the byte
 * after it. Floats are assembled from and split into single bytes, so neither the host's byte
 * order nor the alignment of the data matters.
 */
#include "acquisition/record_codec.h"

#include <bit>
#include <cstdint>

namespace velmora {
namespace {

float FloatFromLittleEndian(const unsigned char* bytes) {
  // Each byte is widened to unsigned 32 bits before the shift, since a plain byte would be
  // promoted to signed int. The bytes 00 00 80 3F give 0x3F800000, which is 1.0.
  const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                             std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  return std::bit_cast<float>(bits);
}

void FloatToLittleEndian(float value, unsigned char* bytes) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  }
}

}  // namespace

TRecordPair DecodeRecord(const unsigned char* bytes) {
  return {FloatFromLittleEndian(bytes), FloatFromLittleEndian(bytes + 4)};
}

void EncodeRecord(const TRecordPair& pair, unsigned char* bytes) {
  FloatToLittleEndian(pair.Time, bytes);
  FloatToLittleEndian(pair.Value, bytes + 4);
}

std::size_t RecordDataOffset(std::string_view fileBytes) {
  const std::size_t nul = fileBytes.find('\0');
  return nul == std::string_view::npos ? fileBytes.size() : nul + 1;
}

std::vector<TRecordPair> DecodeRecords(std::string_view recordBytes) {
  const std::size_t count = recordBytes.size() / kRecordSize;
  std::vector<TRecordPair> records;
  records.reserve(count);
  const auto* data = reinterpret_cast<const unsigned char*>(recordBytes.data());
  for (std::size_t i = 0; i < count; ++i) {
    records.push_back(DecodeRecord(data + i * kRecordSize));
  }
  return records;
}

std::vector<TRecordPair> DecodeRecordFile(std::string_view fileBytes) {
  // Without a NUL the offset equals the size, which substr still accepts and answers with an empty
  // view.
  return DecodeRecords(fileBytes.substr(RecordDataOffset(fileBytes)));
}

std::string EncodeRecordHeader(std::string_view ownerNameAnsi) {
  std::string header("ECG DATA FILE\r\nVersion=1.01\r\nPatient=");
  for (char c : ownerNameAnsi) {
    if (c != '\0') {
      header += c;
    }
  }
  header += "\r\n<DATA>";
  // Appended on its own because += with a literal stops before the literal's terminator.
  header += '\0';
  return header;
}

std::string EncodeRecordFile(std::string_view ownerNameAnsi, std::span<const TRecordPair> records) {
  std::string bytes = EncodeRecordHeader(ownerNameAnsi);
  const std::size_t first = bytes.size();
  bytes.resize(first + records.size() * kRecordSize);
  auto* out = reinterpret_cast<unsigned char*>(bytes.data()) + first;
  for (const TRecordPair& pair : records) {
    EncodeRecord(pair, out);
    out += kRecordSize;
  }
  return bytes;
}

}  // namespace velmora
