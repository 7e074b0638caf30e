// Back ends behind the FT_* calls: a bus that lists and opens bridges, and an
// open bridge port. Ports are used by one thread at a time (the driver's client
// thread while stopped, its data thread while running).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drivers/d2xx/d2xx.h"

namespace velmora::d2xx {

class BridgePort {
 public:
  virtual ~BridgePort() = default;
  virtual FT_STATUS SetBaudRate(ULONG baud_rate) = 0;
  virtual FT_STATUS SetDataCharacteristics(UCHAR word_length, UCHAR stop_bits, UCHAR parity) = 0;
  virtual FT_STATUS SetTimeouts(ULONG read_ms, ULONG write_ms) = 0;
  virtual FT_STATUS SetLatencyTimer(UCHAR latency_ms) = 0;
  virtual FT_STATUS Purge(ULONG mask) = 0;
  virtual FT_STATUS GetQueueStatus(DWORD* bytes_waiting) = 0;
  virtual FT_STATUS Read(uint8_t* buffer, DWORD size, DWORD* bytes_read) = 0;
  virtual FT_STATUS Write(const uint8_t* buffer, DWORD size, DWORD* bytes_written) = 0;
};

class BridgeBus {
 public:
  virtual ~BridgeBus() = default;
  // Serial numbers of the attached bridges, in enumeration order.
  virtual FT_STATUS Enumerate(std::vector<std::string>* serials) = 0;
  virtual FT_STATUS Open(const std::string& serial, std::unique_ptr<BridgePort>* port) = 0;
};

// The bus selected by VELMORA_D2XX, or null for an unknown value.
BridgeBus* SelectedBus();
BridgeBus* FtdiBus();
BridgeBus* SimulatedBus();
void FreeFtdiBus();
void FreeSimulatedBus();

}  // namespace velmora::d2xx
