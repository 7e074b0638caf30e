// Any bytes given as a workbook: the active-sheet reader must return, never crash.
#include <cstddef>
#include <cstdint>

#include "storage/xls_active_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto sheet = velmora::ReadXlsActiveSheet(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  (void)sheet.ActiveName();
  return 0;
}
