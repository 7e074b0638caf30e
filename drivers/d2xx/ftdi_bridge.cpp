// Real bridges through libftdi1. libftdi reads whatever the chip has buffered
// and returns; D2XX reads wait for the requested count or the read time-out,
// and report how many bytes are waiting. Both are built here on a small
// receive buffer of our own.
#include <libftdi1/ftdi.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "drivers/d2xx/bridge.h"

namespace velmora::d2xx {
namespace {

using Clock = std::chrono::steady_clock;

struct ContextDeleter {
  void operator()(ftdi_context* context) const { ftdi_free(context); }
};
using Context = std::unique_ptr<ftdi_context, ContextDeleter>;

FT_STATUS StatusOf(int result) {
  return result < 0 ? FT_IO_ERROR : FT_OK;
}

class FtdiPort final : public BridgePort {
 public:
  explicit FtdiPort(Context context) : context_(std::move(context)) {}
  ~FtdiPort() override { ftdi_usb_close(context_.get()); }

  FT_STATUS SetBaudRate(ULONG baud_rate) override {
    if (baud_rate == 0 || baud_rate > 3000000) {
      return FT_INVALID_BAUD_RATE;
    }
    return ftdi_set_baudrate(context_.get(), static_cast<int>(baud_rate)) < 0 ? FT_INVALID_BAUD_RATE
                                                                              : FT_OK;
  }

  FT_STATUS SetDataCharacteristics(UCHAR word_length, UCHAR stop_bits, UCHAR parity) override {
    if ((word_length != 7 && word_length != 8) || stop_bits > 2 || parity > 4) {
      return FT_INVALID_PARAMETER;
    }
    // D2XX codes stop bits as 0 = one and 2 = two; libftdi as 0, 1 (1.5), 2.
    return StatusOf(ftdi_set_line_property(context_.get(), word_length == 8 ? BITS_8 : BITS_7,
                                           stop_bits == 2 ? STOP_BIT_2 : STOP_BIT_1,
                                           static_cast<ftdi_parity_type>(parity)));
  }

  FT_STATUS SetTimeouts(ULONG read_ms, ULONG write_ms) override {
    read_timeout_ms_ = read_ms;
    context_->usb_write_timeout = static_cast<int>(write_ms == 0 ? 5000 : write_ms);
    return FT_OK;
  }

  FT_STATUS SetLatencyTimer(UCHAR latency_ms) override {
    if (latency_ms < 1) {
      return FT_INVALID_PARAMETER;
    }
    return StatusOf(ftdi_set_latency_timer(context_.get(), latency_ms));
  }

  FT_STATUS Purge(ULONG mask) override {
    int result = 0;
    if ((mask & FT_PURGE_RX) != 0) {
      received_.clear();
      result = ftdi_tciflush(context_.get());
    }
    if (result >= 0 && (mask & FT_PURGE_TX) != 0) {
      result = ftdi_tcoflush(context_.get());
    }
    return StatusOf(result);
  }

  FT_STATUS GetQueueStatus(DWORD* bytes_waiting) override {
    FT_STATUS status = Poll();
    *bytes_waiting = static_cast<DWORD>(received_.size());
    return status;
  }

  FT_STATUS Read(uint8_t* buffer, DWORD size, DWORD* bytes_read) override {
    const auto deadline = Clock::now() + std::chrono::milliseconds(read_timeout_ms_);
    while (received_.size() < size) {
      FT_STATUS status = Poll();
      if (status != FT_OK) {
        return status;
      }
      if (received_.size() >= size || (read_timeout_ms_ != 0 && Clock::now() >= deadline)) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DWORD count = static_cast<DWORD>(std::min<size_t>(size, received_.size()));
    std::copy_n(received_.begin(), count, buffer);
    received_.erase(received_.begin(), received_.begin() + count);
    *bytes_read = count;
    return FT_OK;
  }

  FT_STATUS Write(const uint8_t* buffer, DWORD size, DWORD* bytes_written) override {
    int result = ftdi_write_data(context_.get(), buffer, static_cast<int>(size));
    if (result < 0) {
      return FT_IO_ERROR;
    }
    *bytes_written = static_cast<DWORD>(result);
    return FT_OK;
  }

 private:
  // Moves what the chip has buffered into our receive buffer.
  FT_STATUS Poll() {
    uint8_t chunk[4096];
    int result = ftdi_read_data(context_.get(), chunk, sizeof chunk);
    if (result < 0) {
      return FT_IO_ERROR;
    }
    received_.insert(received_.end(), chunk, chunk + result);
    return FT_OK;
  }

  Context context_;
  ULONG read_timeout_ms_ = 0;  // 0 waits for the full count, as D2XX does
  std::deque<uint8_t> received_;
};

class FtdiBridgeBus final : public BridgeBus {
 public:
  FT_STATUS Enumerate(std::vector<std::string>* serials) override {
    return Scan(serials, nullptr, nullptr);
  }

  FT_STATUS Open(const std::string& serial, std::unique_ptr<BridgePort>* port) override {
    Context context;
    FT_STATUS status = Scan(nullptr, &serial, &context);
    if (status != FT_OK) {
      return status;
    }
    *port = std::make_unique<FtdiPort>(std::move(context));
    return FT_OK;
  }

 private:
  // Lists serial numbers, or opens the bridge whose serial number is `wanted`.
  FT_STATUS Scan(std::vector<std::string>* serials, const std::string* wanted, Context* opened) {
    Context context(ftdi_new());
    if (!context) {
      return FT_INSUFFICIENT_RESOURCES;
    }
    ftdi_device_list* list = nullptr;
    // Vendor and product 0: every product ID the FTDI chips use by default.
    int found = ftdi_usb_find_all(context.get(), &list, 0, 0);
    if (found < 0) {
      return FT_OTHER_ERROR;
    }
    FT_STATUS status = wanted != nullptr ? FT_DEVICE_NOT_FOUND : FT_OK;
    for (ftdi_device_list* item = list; item != nullptr; item = item->next) {
      char serial[64] = {};
      if (ftdi_usb_get_strings(context.get(), item->dev, nullptr, 0, nullptr, 0, serial,
                               sizeof serial) < 0) {
        serial[0] = '\0';  // a bridge we may not open still counts as attached
      }
      if (serials != nullptr) {
        serials->emplace_back(serial);
      }
      if (wanted != nullptr && *wanted == serial) {
        status = ftdi_usb_open_dev(context.get(), item->dev) < 0 ? FT_DEVICE_NOT_OPENED : FT_OK;
        break;
      }
    }
    ftdi_list_free(&list);
    if (opened != nullptr && status == FT_OK) {
      *opened = std::move(context);
    }
    return status;
  }
};

}  // namespace

namespace {
// Made on first use by whichever thread gets there first; freed when the
// driver unloads. The lock is constant-initialised, so it is ready for the
// first call from any thread.
std::mutex ftdi_bus_mutex;
BridgeBus* ftdi_bus = nullptr;
}  // namespace

BridgeBus* FtdiBus() {
  std::lock_guard lock(ftdi_bus_mutex);
  if (ftdi_bus == nullptr) {
    ftdi_bus = new FtdiBridgeBus;
  }
  return ftdi_bus;
}

void FreeFtdiBus() {
  std::lock_guard lock(ftdi_bus_mutex);
  delete ftdi_bus;
  ftdi_bus = nullptr;
}

}  // namespace velmora::d2xx
