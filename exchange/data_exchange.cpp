#include "exchange/data_exchange.h"

#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string>

#include "exchange/game_message.h"

namespace velmora {

static_assert(std::endian::native == std::endian::little,
              "the channel layout is little-endian and read as it stands");

namespace {

constexpr uint64_t kSizeField = 0;
constexpr uint64_t kUsedField = 4;
constexpr uint64_t kBufferStart = 8;

}  // namespace

bool TDataExchange::Fail(std::string why) {
  Close();
  Why = std::move(why);
  return false;
}

bool TDataExchange::Broken(std::string why) {
  Damaged = true;
  Why = hMapFile.Path() + " " + why;
  return false;
}

bool TDataExchange::WriteField(uint64_t offset, uint32_t value) {
  return hMapFile.Write(offset, std::as_bytes(std::span(&value, 1)));
}

bool TDataExchange::ReadHeader(THeader& header) {
  if (Damaged) {
    return false;
  }
  std::array<uint32_t, 2> fields{};
  const int64_t size = hMapFile.Size();
  if (size < static_cast<int64_t>(kBufferStart) ||
      !hMapFile.Read(kSizeField, std::as_writable_bytes(std::span(fields)))) {
    return Broken("was cut to " + std::to_string(size) + " bytes");
  }
  header.Total = fields[0];
  header.Used = fields[1];
  // A size beyond the object would let records run outside it.
  if (header.Total <= kChannelReserve || header.Total > kChannelMappingSize ||
      header.Total > size) {
    return Broken("has a damaged header: size field " + std::to_string(header.Total) +
                  " in an object of " + std::to_string(size) + " bytes");
  }
  BufSize = header.Total - kChannelReserve;
  return true;
}

bool TDataExchange::Open(const char* objectName, TDamagedChannel damaged) {
  Close();
  if (objectName == nullptr || *objectName == '\0') {
    return Fail("no channel name");
  }
  const std::string name(objectName);
  if (!hMapFile.Open(("mem" + name).c_str())) {
    return Fail(hMapFile.Problem());
  }
  if (!hMutex.Open(("mut" + name).c_str())) {
    return Fail(hMutex.Problem());
  }
  // A new object, one whose creator died before setting it up (no bytes, or a size field
  // never written), and for the program any damaged one, is set up here. The header is
  // written only then, so a busy mutex still lets it be read.
  const LockResult result = hMutex.Lock(Wait);
  THeader header;
  const bool sound = ReadHeader(header);
  Damaged = false;
  if (Holds(result)) {
    const int64_t size = hMapFile.Size();
    const bool unset = hMapFile.Created() || size == 0 ||
                       (size >= static_cast<int64_t>(kChannelMappingSize) && header.Total == 0);
    if (unset || (!sound && damaged == TDamagedChannel::Repair)) {
      if (!hMapFile.Grow(kChannelMappingSize) || !WriteField(kSizeField, kChannelMappingSize) ||
          !WriteField(kUsedField, 0)) {
        hMutex.Unlock();
        return Fail(hMapFile.Path() + " could not be set up");
      }
    }
  }
  const bool usable = ReadHeader(header);
  if (Holds(result)) {
    hMutex.Unlock();
  }
  if (!usable) {
    return Fail(Why);
  }
  Why.clear();
  return true;
}

void TDataExchange::Close() {
  hMutex.Close();
  hMapFile.Close();
  BufSize = 0;
  Damaged = false;
  Why.clear();
}

LockResult TDataExchange::Lock() {
  return hMutex.Lock(Wait);
}

bool TDataExchange::Clear() {
  if (!IsOpen() || Damaged) {
    return false;
  }
  const LockResult result = Lock();
  bool cleared = false;
  if (result == LockResult::kAcquired) {
    THeader header;
    cleared = ReadHeader(header) && (WriteField(kUsedField, 0) || Broken("refused a write"));
  }
  if (Holds(result)) {
    hMutex.Unlock();
  }
  return cleared;
}

bool TDataExchange::Recv(std::vector<uint8_t>& MS) {
  if (!IsOpen() || Damaged) {
    return false;
  }
  const LockResult result = Lock();
  if (!Holds(result)) {
    return false;
  }
  bool taken = false;
  THeader header;
  if (result == LockResult::kAcquired && ReadHeader(header) && header.Used > 0 &&
      header.Used <= BufSize) {
    if (header.Used > kMaxBatchLength) {
      // More than a peer that keeps to the record cap sends between two reads: emptied
      // unread, so that it costs neither time nor memory and the channel goes on.
      WriteField(kUsedField, 0);
    } else {
      const size_t at = MS.size();
      MS.resize(at + header.Used);
      if (hMapFile.Read(kBufferStart, std::as_writable_bytes(std::span(MS).subspan(at))) &&
          WriteField(kUsedField, 0)) {
        taken = true;
      } else {
        MS.resize(at);
        Broken("was cut while being read");
      }
    }
  }
  hMutex.Unlock();
  return taken;
}

bool TDataExchange::Send(std::string_view script) {
  if (script.empty() || !IsOpen()) {
    return true;
  }
  if (Damaged) {
    return false;
  }
  // The record ends at the first zero byte a reader meets; a script never holds one.
  script = script.substr(0, script.find('\0'));
  const LockResult result = Lock();
  if (!Holds(result)) {
    return false;
  }
  bool sound = true;
  THeader header;
  if (result == LockResult::kAcquired) {
    sound = ReadHeader(header);
    const uint32_t used = header.Used;
    const uint64_t need = uint64_t{script.size()} + kRecordOverhead;
    // used + n + 5 <= total − 9, written so that nothing can overflow.
    if (sound && script.size() < kMaxRecordLength && used <= BufSize &&
        need <= uint64_t{BufSize} - used) {
      std::vector<uint8_t> record;
      record.reserve(script.size() + kRecordOverhead);
      AppendRecord(record, script);
      sound = (hMapFile.Write(kBufferStart + used, std::as_bytes(std::span(record))) &&
               WriteField(kUsedField, used + static_cast<uint32_t>(record.size()))) ||
              Broken("refused a write");
    }
  }
  hMutex.Unlock();
  return sound;
}

std::optional<uint32_t> TDataExchange::Pending() {
  if (!IsOpen() || Damaged) {
    return std::nullopt;
  }
  const LockResult result = Lock();
  if (!Holds(result)) {
    return std::nullopt;
  }
  THeader header;
  const bool sound = ReadHeader(header);
  hMutex.Unlock();
  if (!sound) {
    return std::nullopt;
  }
  return header.Used;
}

}  // namespace velmora
