// The driver's text log: one file per client, every line appended by opening,
// writing and closing the file, so that a crash loses at most one line.
#pragma once

#include <cstdint>

#include "drivers/d2xx/d2xx.h"

namespace velmora::driver {

// Text for a bridge status code ("None", "Invalid handle", ... "Other error").
const char* StatusText(FT_STATUS status);

// Sets the log file (a name relative to the current folder) and creates it empty.
void StartLog(const char* file_name);
// Stops logging (the library failed to load or is unloading).
void StopLog();

// One format string with at most one integer argument.
void Log(const char* format, int value = 0);
// A text written unchanged.
void LogText(const char* text);
// A line ending in ": " followed by the status text and "\n", kept together.
void LogStatus(const char* format, int value, FT_STATUS status);

}  // namespace velmora::driver
