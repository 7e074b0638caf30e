/*
 * Appends driver messages to a text file, reopening it for each piece. StartLog picks and empties
 * the file and turns logging on; before that, and after StopLog, messages are dropped. The logging
 * functions take the lock and Append relies on it, because a std::mutex must not be locked twice
 * by one thread.
 */
#include "drivers/common/driver_log.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace velmora::driver {
namespace {

// The data threads log beside the client thread; the lock keeps the pieces of
// one line together.
std::mutex log_mutex;
char log_file[4096];
bool log_enabled = false;

// Indexed by status code, so the order must follow the FT_STATUS values.
constexpr const char* kStatusTexts[] = {
    "None",
    "Invalid handle",
    "Device not found",
    "Device not opened",
    "Input/output error",
    "Insufficient resources",
    "Invalid parameter",
    "Invalid baud rate",
    "Device not opened for erase",
    "Device not opened for write",
    "Failed to write device",
    "EEPROM read failed",
    "EEPROM write failed",
    "EEPROM erase failed",
    "EEPROM not present",
    "EEPROM not programmed",
    "Invalid arguments",
    "Operation not supported",
    "Other error",
};

void Append(const char* format, int value, bool formatted) {
  if (!log_enabled) {
    return;
  }
  if (FILE* file = std::fopen(log_file, "a")) {
    if (formatted) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      std::fprintf(file, format, value);
#pragma GCC diagnostic pop
    } else {
      // Text from a device may contain a %, which fputs writes as it is.
      std::fputs(format, file);
    }
    std::fclose(file);
  }
}

}  // namespace

const char* StatusText(FT_STATUS status) {
  constexpr FT_STATUS count = sizeof kStatusTexts / sizeof kStatusTexts[0];
  // With 19 entries, code 18 and anything above it give "Other error".
  return kStatusTexts[status < count ? status : count - 1];
}

void StartLog(const char* file_name) {
  std::lock_guard lock(log_mutex);
  std::snprintf(log_file, sizeof log_file, "%s", file_name);
  // If this fails, logging is still turned on and Append tries the file again for each piece.
  if (FILE* file = std::fopen(log_file, "w")) {
    std::fclose(file);
  }
  log_enabled = true;
}

void StopLog() {
  std::lock_guard lock(log_mutex);
  log_enabled = false;
}

void Log(const char* format, int value) {
  std::lock_guard lock(log_mutex);
  Append(format, value, true);
}

void LogText(const char* text) {
  std::lock_guard lock(log_mutex);
  Append(text, 0, false);
}

void LogStatus(const char* format, int value, FT_STATUS status) {
  std::lock_guard lock(log_mutex);
  Append(format, value, true);
  Append(StatusText(status), 0, false);
  Append("\n", 0, false);
}

}  // namespace velmora::driver
