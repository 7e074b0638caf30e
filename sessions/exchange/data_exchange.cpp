#include "sessions/exchange/data_exchange.h"

#include <bit>
#include <cstring>
#include <string>

#include "sessions/exchange/game_message.h"

namespace velmora {

static_assert(std::endian::native == std::endian::little,
              "the channel layout is little-endian and read in place");

bool TDataExchange::Open(const char* objectName) {
  Close();
  if (objectName == nullptr || *objectName == '\0') {
    return false;
  }
  const std::string name(objectName);
  if (!hMapFile.Open(("mem" + name).c_str(), kChannelMappingSize)) {
    return false;
  }
  pMem = static_cast<uint8_t*>(hMapFile.Data());
  pMemSize = reinterpret_cast<uint32_t*>(pMem);
  pSize = reinterpret_cast<uint32_t*>(pMem + 4);
  pBuf = pMem + 8;
  if (!hMutex.Open(("mut" + name).c_str())) {
    Close();
    return false;
  }
  // A mapping whose size was never written (its creator died first) is set up here. The
  // size field is written only then, so a busy mutex still lets it be read.
  const LockResult result = hMutex.Lock(Wait);
  if (Holds(result) && (hMapFile.Created() || *pMemSize == 0)) {
    *pMemSize = kChannelMappingSize;
    *pSize = 0;
  }
  const uint32_t total = *pMemSize;
  if (Holds(result)) {
    hMutex.Unlock();
  }
  // A size beyond the mapping would let records run outside it.
  if (total > kChannelReserve && total <= hMapFile.Size()) {
    BufSize = total - kChannelReserve;
  }
  if (BufSize == 0) {
    Close();
    return false;
  }
  return true;
}

void TDataExchange::Close() {
  hMapFile.Close();
  hMutex.Close();
  pMem = nullptr;
  pMemSize = nullptr;
  pSize = nullptr;
  pBuf = nullptr;
  BufSize = 0;
}

LockResult TDataExchange::Lock() {
  return hMutex.Lock(Wait);
}

bool TDataExchange::Clear() {
  if (!IsOpen()) {
    return false;
  }
  const LockResult result = Lock();
  if (result == LockResult::kAcquired) {
    *pSize = 0;
  }
  if (Holds(result)) {
    hMutex.Unlock();
  }
  return result == LockResult::kAcquired;
}

bool TDataExchange::Recv(std::vector<uint8_t>& MS) {
  if (!IsOpen()) {
    return false;
  }
  const LockResult result = Lock();
  if (!Holds(result)) {
    return false;
  }
  bool taken = false;
  if (result == LockResult::kAcquired) {
    const uint32_t used = *pSize;
    if (used > 0 && used <= BufSize) {
      MS.insert(MS.end(), pBuf, pBuf + used);
      *pSize = 0;
      taken = true;
    }
  }
  hMutex.Unlock();
  return taken;
}

bool TDataExchange::Send(std::string_view script) {
  if (script.empty() || !IsOpen()) {
    return true;
  }
  // The record ends at the first zero byte a reader meets; a script never holds one.
  script = script.substr(0, script.find('\0'));
  const LockResult result = Lock();
  if (!Holds(result)) {
    return false;
  }
  if (result == LockResult::kAcquired) {
    const uint32_t used = *pSize;
    const uint64_t need = uint64_t{script.size()} + kRecordOverhead;
    // used + n + 5 <= total − 9, written so that nothing can overflow.
    if (used <= BufSize && need <= uint64_t{BufSize} - used) {
      std::vector<uint8_t> record;
      record.reserve(script.size() + kRecordOverhead);
      AppendRecord(record, script);
      std::memcpy(pBuf + used, record.data(), record.size());
      *pSize = used + static_cast<uint32_t>(record.size());
    }
  }
  hMutex.Unlock();
  return true;
}

std::optional<uint32_t> TDataExchange::Pending() {
  if (!IsOpen()) {
    return std::nullopt;
  }
  const LockResult result = Lock();
  if (!Holds(result)) {
    return std::nullopt;
  }
  const uint32_t used = *pSize;
  hMutex.Unlock();
  return used;
}

}  // namespace velmora
