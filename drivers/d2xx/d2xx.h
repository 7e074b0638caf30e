// The FT_* calls the device drivers use to talk to a USB serial bridge.
// Two back ends, chosen on every enumeration and open by the environment
// variable VELMORA_D2XX: unset or "ftdi" = libftdi1 (real bridges), "sim" = the
// simulated bridge with an ECG recorder and a pulse sensor attached.
#pragma once

#include <cstdint>

using FT_STATUS = uint32_t;
using FT_HANDLE = void*;
using DWORD = uint32_t;
using ULONG = uint32_t;
using UCHAR = uint8_t;

// Status codes, numbered as the bridge vendor's API numbers them.
enum : FT_STATUS {
  FT_OK = 0,
  FT_INVALID_HANDLE = 1,
  FT_DEVICE_NOT_FOUND = 2,
  FT_DEVICE_NOT_OPENED = 3,
  FT_IO_ERROR = 4,
  FT_INSUFFICIENT_RESOURCES = 5,
  FT_INVALID_PARAMETER = 6,
  FT_INVALID_BAUD_RATE = 7,
  FT_DEVICE_NOT_OPENED_FOR_ERASE = 8,
  FT_DEVICE_NOT_OPENED_FOR_WRITE = 9,
  FT_FAILED_TO_WRITE_DEVICE = 10,
  FT_EEPROM_READ_FAILED = 11,
  FT_EEPROM_WRITE_FAILED = 12,
  FT_EEPROM_ERASE_FAILED = 13,
  FT_EEPROM_NOT_PRESENT = 14,
  FT_EEPROM_NOT_PROGRAMMED = 15,
  FT_INVALID_ARGS = 16,
  FT_NOT_SUPPORTED = 17,
  FT_OTHER_ERROR = 18,
};

// FT_ListDevices flags: select by index, return the serial number.
constexpr DWORD FT_LIST_BY_INDEX = 0x40000000;
constexpr DWORD FT_OPEN_BY_SERIAL_NUMBER = 1;
// FT_Purge mask bits.
constexpr DWORD FT_PURGE_RX = 1;
constexpr DWORD FT_PURGE_TX = 2;
// FT_SetDataCharacteristics values.
constexpr UCHAR FT_BITS_8 = 8;
constexpr UCHAR FT_STOP_BITS_2 = 2;
constexpr UCHAR FT_PARITY_NONE = 0;

// Serial numbers are at most 15 characters plus the terminating NUL.
constexpr int kSerialBufferSize = 16;

FT_STATUS FT_CreateDeviceInfoList(DWORD* count);
// By index (FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER): arg1 is the index
// (cast to a pointer-sized integer), arg2 a buffer of kSerialBufferSize bytes.
FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags);
FT_STATUS FT_OpenEx(void* arg, DWORD flags, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, ULONG baud_rate);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, UCHAR word_length, UCHAR stop_bits,
                                    UCHAR parity);
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, ULONG read_timeout_ms, ULONG write_timeout_ms);
FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, UCHAR latency_ms);
FT_STATUS FT_Purge(FT_HANDLE handle, ULONG mask);
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* bytes_waiting);
// Returns when `size` bytes have arrived or the read time-out has passed.
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD size, DWORD* bytes_read);
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, DWORD size, DWORD* bytes_written);

namespace velmora::d2xx {
// Closes every handle still open and frees the buses. The layer lives as long
// as the library that holds it, whose unload function calls this last: static
// destructors may already have run at process exit, so the layer keeps none.
void ShutDown();
}  // namespace velmora::d2xx
